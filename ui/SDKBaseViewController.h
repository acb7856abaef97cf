#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace sdk {

// The plain root controller of the SDK's windows: the floating ball's window and the wrapper
// the UI manager puts around a bare view such as an alert.
class SDKBaseViewController : public platform::ui::ViewController {
  public:
    SDKBaseViewController() = default;
    // A controller whose view is the given one.
    explicit SDKBaseViewController(std::shared_ptr<platform::ui::View> content);
};

}  // namespace sdk
