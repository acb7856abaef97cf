#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class NavigationController;
class View;
struct Touch;

// Owns one view, made on first use (loadView, then viewDidLoad), and hears
// when it comes onto and leaves the screen. A controller can present another
// over the whole of its window, and the presented one can dismiss itself.
class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::shared_ptr<View>& view();
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    ViewController* parent() const { return parent_; }
    NavigationController* navigationController() const;
    ViewController* presentingViewController() const { return presenting_; }
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }

    void present(std::shared_ptr<ViewController> controller, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this controller presents; a presented controller with
    // nothing on top of it asks its presenter to dismiss it.
    void dismiss(bool animated, std::function<void()> completion = {});

    bool isAppeared() const { return appearance_ == Appearance::appeared; }

    // Overridable lifecycle.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void viewDidLayoutSubviews() {}

    // Touches that reached the root view unhandled; the default passes them
    // to the root view's superview.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    // Appearance transitions, driven by windows and containers.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();

  protected:
    // Containers forward appearance to the children that are on screen.
    virtual std::vector<ViewController*> visibleChildren() const { return {}; }
    void adoptChild(ViewController& child) { child.parent_ = this; }
    void releaseChild(ViewController& child) { child.parent_ = nullptr; }

  private:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    std::shared_ptr<View> view_;
    std::string title_;
    ViewController* parent_ = nullptr;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    Appearance appearance_ = Appearance::disappeared;
    bool transitionAnimated_ = false;
};

}  // namespace platform::ui
