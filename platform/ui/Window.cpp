/*
 * Ties a tree of views to the shared screen: it reports changes of visibility, level and key
 * status there, and gathers the areas to redraw. Showing or hiding the window, or swapping its
 * root controller, also drives that controller's appearance callbacks. Redraw requests are clipped
 * and collected until the drawing side takes them, and the screen is asked for a frame. The window
 * also tracks which view receives typing and tells the keyboard when it is the key window.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

Window::Window() : Window(Screen::shared().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    setWindowForRoot(this);
    // Written straight to the field, so hiddenDidChange does not run, and set before the screen
    // hears of the window.
    hidden_ = true;
    Screen::shared().windowCreated(this);
}

Window::~Window() {
    // No editing callbacks from a window being torn down.
    firstResponder_ = nullptr;
    Screen::shared().windowDestroyed(this);
    // The root controller may be shared and outlive the window, so its view is detached here.
    if (root_ && root_->viewIfLoaded()) {
        root_->viewIfLoaded()->removeFromSuperview();
    }
    // Children keep pointing here while the base class tears them down.
    for (auto& child : subviews_) {
        // Child views may have other owners too; they must not keep pointers to a window that is
        // gone.
        child->superview_ = nullptr;
        child->setWindowRecursively(nullptr);
    }
    subviews_.clear();
    firstResponder_ = nullptr;
    setWindowForRoot(nullptr);
}

void Window::setLevel(double level) {
    if (level != level_) {
        level_ = level;
        Screen::shared().windowLevelChanged(this);
    }
}

void Window::makeKeyAndVisible() {
    // Showing comes first because makeKey ignores a hidden window.
    setHidden(false);
    makeKey();
}

void Window::makeKey() {
    if (canBecomeKey() && !isHidden()) {
        Screen::shared().makeKey(this);
    }
}

void Window::resignKey() {
    Screen::shared().resignKey(this);
}

bool Window::isKey() const {
    return Screen::shared().keyWindow() == this;
}

// The screen learns of the change before the controller's callbacks run. Nothing is animated here,
// so the transition begins and ends at once.
void Window::hiddenDidChange() {
    Screen::shared().windowVisibilityChanged(this);
    if (root_) {
        root_->beginAppearance(!isHidden(), false);
        root_->endAppearance();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) {
        return;
    }
    // During the old controller's callbacks root_ is already null, while this local keeps the
    // controller alive.
    auto old = std::move(root_);
    root_ = nullptr;
    if (old) {
        if (!isHidden()) {
            old->beginAppearance(false, false);
        }
        if (auto view = old->viewIfLoaded()) {
            view->removeFromSuperview();
        }
        if (!isHidden()) {
            old->endAppearance();
        }
    }
    root_ = std::move(controller);
    if (root_) {
        auto view = root_->view();
        view->setFrame(bounds());
        view->setAutoresizingMask(flexibleSize);
        if (!isHidden()) {
            root_->beginAppearance(true, false);
        }
        addSubview(view);
        if (!isHidden()) {
            root_->endAppearance();
        }
    }
}

Point Window::convertToScreen(Point p) const {
    // The frame's origin is the offset between the two systems: in a window at (10, 20), point (5,
    // 5) is (15, 25) on the screen.
    Rect f = frame();
    return {p.x + f.x(), p.y + f.y()};
}

Point Window::convertFromScreen(Point p) const {
    Rect f = frame();
    return {p.x - f.x(), p.y - f.y()};
}

void Window::invalidate(const Rect& r) {
    if (isHidden()) {
        return;
    }
    // Both rectangles grow by one point on each side before clipping, so bounds of 320 by 480 at
    // the origin give a clip of 322 by 482 starting at (-1, -1). An area wholly outside it asks
    // for no frame.
    Rect i = r.insetBy(-1, -1).integral().intersection(bounds().insetBy(-1, -1).integral());
    if (i.isEmpty()) {
        return;
    }
    dirty_.add(i);
    Screen::shared().requestFrame();
}

void Window::invalidateAll() {
    if (isHidden()) {
        return;
    }
    invalidate(bounds());
}

bool Window::hasDirtyRects() const {
    return !dirty_.isEmpty();
}

std::vector<Rect> Window::takeDirtyRects() {
    return dirty_.take();
}

void Window::setFirstResponder(View* view) {
    View* old = firstResponder_;
    if (old == view) {
        return;
    }
    // Stored before the callbacks, since didResignFirstResponder may choose yet another responder.
    // The test below then skips the view that lost its turn, and the keyboard is given whichever
    // view is current at the end.
    firstResponder_ = view;
    if (old) {
        old->didResignFirstResponder();
    }
    if (view && firstResponder_ == view) {
        view->didBecomeFirstResponder();
    }
    if (isKey()) {
        Screen::shared().keyboard().responderChanged(firstResponder_);
    }
}

}  // namespace platform::ui
