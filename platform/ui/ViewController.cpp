/*
 * Loads a controller's view when it is first asked for, puts other controllers over it, and
 * reports when it comes on and off the screen. Appearance is a small state machine:
 * beginAppearance and endAppearance bracket a change to the view tree and pass the transition on
 * to visible children and the presented controller. Presenting and dismissing use that pair around
 * adding and removing the view. The links to view, parent and presenter are kept in step by hand,
 * because the back links are raw pointers.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

ViewController::ViewController() = default;

// Others may share the view and the presented controller and outlive this object, so their raw
// back pointers are cleared. A view since taken over by another controller keeps that link.
ViewController::~ViewController() {
    if (view_ && view_->controller_ == this) {
        view_->controller_ = nullptr;
    }
    if (presented_) {
        presented_->presenting_ = nullptr;
    }
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        // An override of loadView must store its view with setView, not ask for it through view(),
        // which would enter loadView again while view_ is empty.
        loadView();
        if (!view_) {
            setView(std::make_shared<View>());
        }
        viewDidLoad();
    }
    return view_;
}

// Passing the current view again is harmless: its link is cleared, then restored. Passing null
// unloads, so the next view() call loads afresh.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->controller_ == this) {
        view_->controller_ = nullptr;
    }
    view_ = std::move(view);
    if (view_) {
        view_->controller_ = this;
    }
}

void ViewController::loadView() {
    setView(std::make_shared<View>());
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself. Presenter
    // links are not followed.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) {
            return nav;
        }
    }
    return nullptr;
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
    // Reads view_ directly so that asking for the window does not load a view. A refused request
    // still runs the completion.
    Window* window = view_ ? view_->window() : nullptr;
    if (!controller || presented_ || !window) {
        if (completion) {
            completion();
        }
        return;
    }
    presented_ = controller;
    controller->presenting_ = this;
    auto view = controller->view();
    view->setFrame(window->bounds());
    view->setAutoresizingMask(flexibleSize);
    bool onScreen = !window->isHidden();
    // In a hidden window the callbacks wait: when the window is shown, its root's transition
    // reaches presented controllers through presented_.
    if (onScreen) {
        controller->beginAppearance(true, animated);
    }
    window->addSubview(view);
    if (onScreen) {
        controller->endAppearance();
    }
    if (completion) {
        completion();
    }
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    if (!presented_) {
        if (presenting_) {
            presenting_->dismiss(animated, std::move(completion));
        } else if (completion) {
            completion();
        }
        return;
    }
    // The local pointer keeps the controller alive through the callbacks below, after presented_
    // has let go of it.
    auto controller = std::move(presented_);
    presented_ = nullptr;
    // Stacked presentations come down from the top: if A presents B and B presents C, A's dismiss
    // first has B remove C without animation, then removes B.
    if (controller->presented_) {
        controller->dismiss(false);
    }
    bool onScreen = controller->isAppeared();
    if (onScreen) {
        controller->beginAppearance(false, animated);
    }
    if (controller->view_) {
        controller->view_->removeFromSuperview();
    }
    if (onScreen) {
        controller->endAppearance();
    }
    controller->presenting_ = nullptr;
    if (completion) {
        completion();
    }
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    Appearance target = appearing ? Appearance::appearing : Appearance::disappearing;
    // Repeating a state or a transition under way does nothing, but a transition can be turned
    // round: appearing may go straight to disappearing.
    if ((appearing && appearance_ == Appearance::appeared) ||
        (!appearing && appearance_ == Appearance::disappeared) || appearance_ == target) {
        return;
    }
    view();
    // The state changes before the callbacks, so a callback that begins the same transition again
    // returns at the test above.
    appearance_ = target;
    transitionAnimated_ = animated;
    if (appearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (ViewController* child : visibleChildren()) {
        child->beginAppearance(appearing, animated);
    }
    if (presented_) {
        presented_->beginAppearance(appearing, animated);
    }
}

// Without a transition under way this does nothing, so callers may pair it with a beginAppearance
// that was ignored. Children finish before their parent's "did" callback, the reverse of the
// "will" order.
void ViewController::endAppearance() {
    if (appearance_ != Appearance::appearing && appearance_ != Appearance::disappearing) {
        return;
    }
    bool appearing = appearance_ == Appearance::appearing;
    appearance_ = appearing ? Appearance::appeared : Appearance::disappeared;
    for (ViewController* child : visibleChildren()) {
        child->endAppearance();
    }
    if (presented_) {
        presented_->endAppearance();
    }
    if (appearing) {
        viewDidAppear(transitionAnimated_);
    } else {
        viewDidDisappear(transitionAnimated_);
    }
}

void ViewController::touchesBegan(const Touch& touch) {
    if (view_ && view_->superview()) {
        view_->superview()->touchesBegan(touch);
    }
}

void ViewController::touchesMoved(const Touch& touch) {
    if (view_ && view_->superview()) {
        view_->superview()->touchesMoved(touch);
    }
}

void ViewController::touchesEnded(const Touch& touch) {
    if (view_ && view_->superview()) {
        view_->superview()->touchesEnded(touch);
    }
}

void ViewController::touchesCancelled(const Touch& touch) {
    if (view_ && view_->superview()) {
        view_->superview()->touchesCancelled(touch);
    }
}

}  // namespace platform::ui
