#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// A stack of controllers showing the top one's view inside its own view.
// There is no bar: screens draw their own back buttons. Changes are
// immediate; `animated` is passed on to the appearance callbacks.
class NavigationController : public ViewController {
  public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const {
        return stack_.empty() ? nullptr : stack_.back().get();
    }

    virtual void push(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top controller unless it is the root; answers it.
    std::shared_ptr<ViewController> pop(bool animated);
    void popToRoot(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated);

    // Puts the root's view in; subclasses call it first.
    void viewDidLoad() override;

  protected:
    std::vector<ViewController*> visibleChildren() const override;

  private:
    void transition(ViewController* from, ViewController* to, bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
};

}  // namespace platform::ui
