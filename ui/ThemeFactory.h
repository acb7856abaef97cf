#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/ThemeColors.h"
#include "foundation/config/UIStyleConfig.h"
#include "foundation/config/UITexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "ui/ThemeDataSource.h"

namespace sdk {

// The one place screens get their texts, styles, colours and ready-styled views from, so that
// the configuration file decides the look of every SDK screen. Main thread only.
class ThemeFactory {
  public:
    using ButtonAction = std::function<void(platform::ui::Button&)>;

    ThemeFactory() = delete;

    // The configuration tables, read once.
    static const UITexts& texts();
    static const UIStyleConfig& style();

    // The source of session values and remote pictures; nothing restores the default.
    static void setDataSource(std::shared_ptr<const ThemeDataSource> source);
    static const ThemeDataSource& dataSource();

    // The init response's colour when it sent one, else the style table's.
    static platform::ui::Color mainColor();
    static platform::ui::Color navigationButtonColor();
    static platform::ui::Color panelBackgroundColor();

    static std::shared_ptr<platform::ui::Label> labelWithText(const std::string& text);
    static std::shared_ptr<platform::ui::Button> textButtonWithTitle(const std::string& title);
    static std::shared_ptr<platform::ui::Button> primaryButtonWithTitle(const std::string& title);
    static std::shared_ptr<platform::ui::TextField> textFieldWithPlaceholder(
        const std::string& placeholder, bool secure);
    static std::shared_ptr<platform::ui::TextField> accountField();
    static std::shared_ptr<platform::ui::TextField> phoneField();
    static std::shared_ptr<platform::ui::TextField> codeField();
    // A secure field whose right view holds an eye button (its first subview) that the screen
    // wires up itself.
    static std::shared_ptr<platform::ui::TextField> passwordFieldForNewPassword(bool newPassword);
    static std::shared_ptr<platform::ui::View> logoView();
    // One view per login method of the init response, in its order; each holds a button whose
    // accessibility id is the method's id.
    static std::vector<std::shared_ptr<platform::ui::View>> loginMethodButtons(ButtonAction action);

    static void addLeftPaddingToField(platform::ui::TextField& field, platform::ui::Size size);
    static void addRightPaddingToField(platform::ui::TextField& field, platform::ui::Size size);

    static std::optional<std::string> currentAccountName();
    static std::optional<std::string> currentToken();
    // [account name, icon image name, last-login time] per saved account, newest first.
    static std::vector<nlohmann::json> savedAccountRows();
    static platform::ui::Size panelSize();
    static bool hidesCloseButton();
    static bool isRegistrationHidden();
    static double fullScreenWebPanelLength();
    static std::optional<std::string> fullScreenWebBackgroundHex();
    static std::optional<std::string> floatingBallIconURL();
    static std::optional<std::string> firstDocumentURL();
    static std::optional<std::string> secondDocumentURL();
    // Letters, "://", then no white space, as a whole.
    static bool isURLString(const std::string& text);
    // The icon image name of a login-method id.
    static std::optional<std::string> iconForLoginMethod(const std::string& methodId);

  private:
    static platform::ui::Color themeColor(std::optional<std::string> ThemeColors::*serverEntry,
                                          const std::optional<std::string>& styleEntry,
                                          platform::ui::Color fallback);
};

}  // namespace sdk
