#pragma once

#include "platform/ui/Font.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class View;
class Window;
}  // namespace platform::ui

namespace platform::store {

// A modal sheet of the store over everything else, as the system draws its own: a dimmed
// window with a panel at the bottom of the screen holding lines of text and rows of buttons.
// A shown sheet keeps itself until it closes. Main thread.
class StoreSheet : public std::enable_shared_from_this<StoreSheet> {
  public:
    struct ButtonSpec {
        std::string title;
        std::string accessibilityId;
        std::function<void()> action;  // runs before the sheet closes
        bool closes = true;
    };

    StoreSheet();
    ~StoreSheet();

    std::shared_ptr<ui::Label> addText(const std::string& text, const ui::Font& font,
                                       const std::string& accessibilityId);
    // One row of buttons sharing its width.
    std::vector<std::shared_ptr<ui::Button>> addButtonRow(std::vector<ButtonSpec> buttons);

    void show();
    // Hides the sheet at once; it is released on the main loop, so a button's action may
    // close the sheet it belongs to.
    void close();
    bool isShowing() const;

  private:
    void layout(ui::View& window);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> panel_;
    std::vector<std::shared_ptr<ui::Label>> lines_;
    std::vector<std::vector<std::shared_ptr<ui::Button>>> rows_;
};

}  // namespace platform::store
