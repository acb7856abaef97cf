#include "ui/UIManager.h"

#include <algorithm>

#include "platform/device/Application.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Screen.h"
#include "ui/SDKBaseViewController.h"

namespace sdk {

using platform::ui::Screen;
using platform::ui::ViewController;
using platform::ui::Window;

UIManager& UIManager::shared() {
    static UIManager manager;
    return manager;
}

Window* UIManager::appWindow() const {
    for (Window* window : Screen::shared().windows()) {
        if (window->level() < windowLevel) {
            return window;
        }
    }
    return nullptr;
}

Window* UIManager::keyWindow() const {
    return Screen::shared().keyWindow();
}

void UIManager::showViewController(std::shared_ptr<ViewController> controller) {
    enqueueShow(std::move(controller), false);
}

void UIManager::showAlertView(std::shared_ptr<platform::ui::View> view) {
    enqueueShow(std::make_shared<SDKBaseViewController>(std::move(view)), false);
}

void UIManager::showViewControllerInDetachedWindow(std::shared_ptr<ViewController> controller) {
    enqueueShow(std::move(controller), true);
}

void UIManager::enqueueShow(std::shared_ptr<ViewController> controller, bool detached) {
    platform::assertMainThread();
    if (!controller) {
        return;
    }
    const std::uint64_t id = nextPendingId_++;
    pending_.push_back({id, std::move(controller), detached, {}});
    platform::MainLoop::shared().post([this, id] { runShow(id); });
}

void UIManager::runShow(std::uint64_t id) {
    auto found = std::ranges::find(pending_, id, &PendingShow::id);
    if (found == pending_.end()) {
        return;  // closed before it came up
    }
    if (platform::Application::shared().state() == platform::Application::State::active) {
        auto controller = std::move(found->controller);
        const bool detached = found->detached;
        pending_.erase(found);
        showNow(std::move(controller), detached);
        return;
    }
    if (found->activation.isActive()) {
        return;
    }
    found->activation = platform::NotificationCenter::shared().addObserver(
        platform::Application::didBecomeActiveNotification,
        [this, id](const nlohmann::json&) { runShow(id); });
}

void UIManager::showNow(std::shared_ptr<ViewController> controller, bool detached) {
    auto window = newWindow(std::move(controller));
    window->setLevel(windowLevel);
    (detached ? detachedWindows_ : windowStack_).push_back(window);
    window->makeKeyAndVisible();
}

std::shared_ptr<Window> UIManager::newWindow(std::shared_ptr<ViewController> controller) const {
    auto window = std::make_shared<Window>(Screen::shared().bounds());
    window->setBackgroundColor(platform::ui::Color::clear());
    window->setRootViewController(std::move(controller));
    return window;
}

void UIManager::closeWindow(const std::shared_ptr<Window>& window) const {
    const bool wasKey = window->isKey();
    window->setHidden(true);
    // The screen hands key status back to the window that had it before; the game's window
    // takes it when no other window is left.
    if (wasKey && !Screen::shared().keyWindow()) {
        if (Window* app = appWindow()) {
            app->makeKey();
        }
    }
    const auto subviews = window->subviews();
    for (const auto& subview : subviews) {
        subview->removeFromSuperview();
    }
    window->setRootViewController(nullptr);
}

bool UIManager::takeAndClose(const Window* window) {
    for (auto* list : {&windowStack_, &detachedWindows_}) {
        auto found = std::ranges::find_if(
            *list, [window](const auto& candidate) { return candidate.get() == window; });
        if (found != list->end()) {
            auto taken = *found;
            list->erase(found);
            closeWindow(taken);
            return true;
        }
    }
    return false;
}

void UIManager::closeTopWindow() {
    platform::assertMainThread();
    platform::MainLoop::shared().post([this] {
        if (windowStack_.empty()) {
            return;
        }
        auto top = windowStack_.back();
        windowStack_.pop_back();
        closeWindow(top);
    });
}

void UIManager::closeWindowOfViewController(const ViewController* controller) {
    platform::assertMainThread();
    platform::MainLoop::shared().post([this, controller] {
        std::erase_if(pending_, [controller](const PendingShow& show) {
            return show.controller.get() == controller;
        });
        const auto rootedByController = [controller](const std::shared_ptr<Window>& window) {
            return window->rootViewController().get() == controller;
        };
        for (auto* list : {&windowStack_, &detachedWindows_}) {
            std::vector<std::shared_ptr<Window>> matches;
            std::ranges::copy_if(*list, std::back_inserter(matches), rootedByController);
            std::erase_if(*list, rootedByController);
            for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
                closeWindow(*it);
            }
        }
    });
}

void UIManager::closeWindowContaining(const platform::ui::View& view) {
    std::weak_ptr<const platform::ui::View> weakView = view.weak_from_this();
    platform::MainLoop::shared().post([this, weakView] {
        if (auto shown = weakView.lock(); shown && shown->window()) {
            takeAndClose(shown->window());
        }
    });
}

void UIManager::closeAllWindows() {
    platform::assertMainThread();
    platform::MainLoop::shared().post([this] {
        auto windows = std::move(windowStack_);
        windowStack_.clear();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            closeWindow(*it);
        }
    });
}

void UIManager::closeAllWindowsWithCompletion(std::function<void()> completion) {
    if (windowStack_.empty()) {
        if (completion) {
            platform::MainLoop::shared().post(std::move(completion));
        }
        return;
    }
    platform::MainLoop::shared().post([this, completion = std::move(completion)]() mutable {
        auto windows = std::move(windowStack_);
        windowStack_.clear();
        for (const auto& window : windows) {
            closeWindow(window);
        }
        if (completion) {
            platform::MainLoop::shared().postAfter(std::chrono::seconds(1), std::move(completion));
        }
    });
}

Window* UIManager::topWindow() const {
    return windowStack_.empty() ? nullptr : windowStack_.back().get();
}

}  // namespace sdk
