#include "ui/account/AccountScreens.h"

#include "ui/ScreenRouter.h"
#include "ui/account/AccountChooserViewController.h"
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
    registerScreen<ChangePasswordViewController>(ScreenType::changePassword);
    registerScreen<AccountChooserViewController>(ScreenType::accountChooser);
}

}  // namespace sdk
