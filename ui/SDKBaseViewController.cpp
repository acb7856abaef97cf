#include "ui/SDKBaseViewController.h"

namespace sdk {

SDKBaseViewController::SDKBaseViewController(std::shared_ptr<platform::ui::View> content) {
    setView(std::move(content));
}

}  // namespace sdk
