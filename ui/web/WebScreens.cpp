#include "ui/web/WebScreens.h"

#include "ui/ScreenRouter.h"
#include "ui/web/CustomerServiceViewController.h"
#include "ui/web/DocumentTabsViewController.h"
#include "ui/web/FullScreenWebViewController.h"
#include "ui/web/WebPageViewController.h"

namespace sdk {

void WebScreens::registerScreens() {
    ScreenRouter::registerScreen(ScreenType::fullScreenWeb,
                                 [] { return std::make_shared<FullScreenWebViewController>(); });
    ScreenRouter::registerScreen(ScreenType::webPage,
                                 [] { return std::make_shared<WebPageViewController>(); });
    ScreenRouter::registerSupportScreen(
        SupportScreen::customerService, [](const ScreenRouter::AgreementHandler&) {
            return std::make_shared<CustomerServiceViewController>();
        });
    ScreenRouter::registerSupportScreen(
        SupportScreen::agreementDocuments, [](ScreenRouter::AgreementHandler handler) {
            auto documents = std::make_shared<DocumentTabsViewController>();
            documents->setAgreementHandler(std::move(handler));
            return documents;
        });
}

}  // namespace sdk
