#include "ui/web/WebScreens.h"

#include "ui/ScreenRouter.h"
#include "ui/web/FullScreenWebViewController.h"
#include "ui/web/WebPageViewController.h"

namespace sdk {

void WebScreens::registerScreens() {
    ScreenRouter::registerScreen(ScreenType::fullScreenWeb,
                                 [] { return std::make_shared<FullScreenWebViewController>(); });
    ScreenRouter::registerScreen(ScreenType::webPage,
                                 [] { return std::make_shared<WebPageViewController>(); });
}

}  // namespace sdk
