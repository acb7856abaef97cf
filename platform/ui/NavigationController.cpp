/*
 * Keeps a stack of shared child controllers and swaps views so that the top one's fills the
 * container. Each change edits the stack first, then calls transition if the view is loaded, and
 * releases removed children last. Before loading, only the stack changes, and viewDidLoad puts in
 * whichever controller is then on top.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace platform::ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        adoptChild(*root);
        stack_.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() {
    for (auto& c : stack_) {
        releaseChild(*c);
    }
}

void NavigationController::viewDidLoad() {
    if (ViewController* top = topViewController()) {
        const auto& topView = top->view();
        topView->setFrame(view()->bounds());
        topView->setAutoresizingMask(flexibleSize);
        view()->addSubview(topView);
    }
}

std::vector<ViewController*> NavigationController::visibleChildren() const {
    if (stack_.empty()) {
        return {};
    }
    return {stack_.back().get()};
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated) {
    const auto& container = view();
    // Appearance calls go to the children only while this controller has itself appeared; the
    // views are swapped either way.
    bool onScreen = isAppeared();
    if (to) {
        const auto& toView = to->view();
        toView->setFrame(container->bounds());
        toView->setAutoresizingMask(flexibleSize);
        if (onScreen) {
            // Both begin calls come before their view is added or removed, and both end calls
            // after the whole swap.
            to->beginAppearance(true, animated);
        }
        container->addSubview(toView);
    }
    if (from && onScreen) {
        from->beginAppearance(false, animated);
    }
    // Asks for the view only if it is loaded, so that none is created just to be removed.
    if (from && from->viewIfLoaded()) {
        from->viewIfLoaded()->removeFromSuperview();
    }
    if (from && onScreen) {
        from->endAppearance();
    }
    if (to && onScreen) {
        to->endAppearance();
    }
}

void NavigationController::push(std::shared_ptr<ViewController> controller, bool animated) {
    // A controller that already has a parent is ignored, as is null.
    if (!controller || controller->parent()) {
        return;
    }
    // Must be read before the push, which changes the top.
    ViewController* from = topViewController();
    adoptChild(*controller);
    stack_.push_back(controller);
    if (isViewLoaded()) {
        transition(from, controller.get(), animated);
    }
}

std::shared_ptr<ViewController> NavigationController::pop(bool animated) {
    if (stack_.size() < 2) {
        return nullptr;
    }
    // This reference keeps the controller alive through the transition once the stack has let go
    // of it.
    auto popped = stack_.back();
    stack_.pop_back();
    if (isViewLoaded()) {
        transition(popped.get(), stack_.back().get(), animated);
    }
    releaseChild(*popped);
    return popped;
}

void NavigationController::popToRoot(bool animated) {
    if (stack_.size() < 2) {
        return;
    }
    auto top = stack_.back();
    // With A, B, C on the stack, B and C are removed, but only C and A take part in the
    // transition, as B was not showing.
    std::vector<std::shared_ptr<ViewController>> removed(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    if (isViewLoaded()) {
        transition(top.get(), stack_.front().get(), animated);
    }
    for (auto& c : removed) {
        releaseChild(*c);
    }
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    ViewController* oldTop = topViewController();
    // Holding the old stack keeps oldTop valid until the transition is done.
    auto old = std::move(stack_);
    stack_.clear();
    for (auto& c : controllers) {
        if (c) {
            adoptChild(*c);
            stack_.push_back(c);
        }
    }
    ViewController* newTop = topViewController();
    // If the top stays the same, its view is left in place. An empty new stack passes null and
    // just removes the old view.
    if (isViewLoaded() && oldTop != newTop) {
        transition(oldTop, newTop, animated);
    }
    for (auto& c : old) {
        // Going from A, B to A, C releases B only.
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) {
            releaseChild(*c);
        }
    }
}

}  // namespace platform::ui
