#include "ui/ScreenTraits.h"

#include "platform/ui/Screen.h"
#include "ui/UIManager.h"

namespace sdk {

bool ScreenTraits::isPad() {
    return platform::ui::Screen::shared().profile().isPad();
}

bool ScreenTraits::hasNotch() {
    if (isPad()) {
        return false;
    }
    platform::ui::Window* key = UIManager::shared().keyWindow();
    if (!key) {
        return false;
    }
    const platform::ui::EdgeInsets insets = key->safeAreaInsets();
    return insets.top > 20 || insets.left > 0 || insets.right > 0;
}

}  // namespace sdk
