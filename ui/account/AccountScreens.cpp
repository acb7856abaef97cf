#include "ui/account/AccountScreens.h"

#include "foundation/config/ConfigEntry.h"
#include "platform/device/PhotoLibrary.h"
#include "ui/AlertView.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/account/AccountChooserViewController.h"
#include "ui/account/AccountCreatedViewController.h"
#include "ui/account/BindPhoneViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PasswordViewControllers.h"
#include "ui/account/SavedAccountsViewController.h"

namespace sdk {

namespace {

template <class Screen>
void registerScreen(ScreenType type) {
    ScreenRouter::registerScreen(type, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void AccountScreens::registerWithRouter() {
    registerScreen<LoginHomeViewController>(ScreenType::loginHome);
    registerScreen<SavedAccountsViewController>(ScreenType::savedAccounts);
    registerScreen<BindPhoneViewController>(ScreenType::bindPhone);
    registerScreen<ChangePasswordViewController>(ScreenType::changePassword);
    registerScreen<AccountCreatedViewController>(ScreenType::accountCreated);
    registerScreen<AccountChooserViewController>(ScreenType::accountChooser);
}

void AccountScreens::installPhotoLibraryPrompt() {
    using Status = platform::PhotoLibrary::AuthorizationStatus;
    platform::PhotoLibrary::shared().setPrompt(
        [](const platform::PhotoLibrary::Question& question,
           platform::PhotoLibrary::AuthorizationCompletion answer) {
            const UITexts& texts = ThemeFactory::texts();
            AlertView::showWithTitle(
                question.appName, question.usageDescription,
                {entryText(texts.cancelButtonTitle), entryText(texts.okButtonTitle)},
                [answer](int index) { answer(index == 1 ? Status::authorized : Status::denied); });
        });
}

}  // namespace sdk
