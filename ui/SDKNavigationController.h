#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace sdk {

// The navigation stack of one SDK window: it fills the window with a dim layer over the game,
// shows the back button only on pushed screens, and hands a touch on the dim layer to the top
// screen as a touch outside its panel.
class SDKNavigationController : public platform::ui::NavigationController {
  public:
    explicit SDKNavigationController(std::shared_ptr<platform::ui::ViewController> root);

    void viewDidLoad() override;
    void push(std::shared_ptr<platform::ui::ViewController> controller, bool animated) override;
    void touchesBegan(const platform::ui::Touch& touch) override;
};

}  // namespace sdk
