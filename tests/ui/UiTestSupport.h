#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/SDKConfig.h"
#include "platform/device/Application.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/UIManager.h"

namespace sdk::uitest {

// The laid-out app bundle with the configuration we author, English texts, an active app.
class UiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("LANGUAGE", "en", 1);
        platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
        SDKConfig::shared().setSdkTag(SDK_TAG);
        platform::Application::shared().becomeActive();
    }
};

inline ::testing::Environment* const kUiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// The game's full-screen window, counting the taps that reach it.
class GameWindow {
  public:
    GameWindow() {
        window = std::make_shared<platform::ui::Window>(platform::ui::Screen::shared().bounds());
        auto root = std::make_shared<platform::ui::Control>(window->bounds());
        root->setBackgroundColor(platform::ui::Color::rgba(0.2, 0.4, 0.3));
        root->onTap([this] { ++taps; });
        window->addSubview(root);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<platform::ui::Window> window;
    int taps = 0;
};

// A headless phone with the game's window on it; SDK windows left open are closed afterwards.
class UiTest : public ::testing::Test {
  protected:
    ~UiTest() override {
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
    }

    platform::ui::HeadlessDriver driver{platform::ui::DeviceProfile::notchedPhone()};
    GameWindow game;
};

// The first view of type T under the view, itself included, depth first, that `matches`.
template <class T>
T* firstViewOf(platform::ui::View& view, const std::function<bool(T&)>& matches = {}) {
    if (auto* found = dynamic_cast<T*>(&view); found && (!matches || matches(*found))) {
        return found;
    }
    for (const auto& subview : view.subviews()) {
        if (auto* found = firstViewOf<T>(*subview, matches)) {
            return found;
        }
    }
    return nullptr;
}

// Every label under the view, depth first.
inline void collectLabels(platform::ui::View& view, std::vector<platform::ui::Label*>& out) {
    if (auto* label = dynamic_cast<platform::ui::Label*>(&view)) {
        out.push_back(label);
    }
    for (const auto& subview : view.subviews()) {
        collectLabels(*subview, out);
    }
}

// Runs the loop, moving the driver's clock on 100 ms a turn so animations end, until the
// condition holds or the limit passes; the screen is laid out either way.
inline bool waitOnScreen(platform::ui::HeadlessDriver& driver,
                         const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const bool held = platform::MainLoop::shared().runUntil(
        [&] {
            driver.advance(100ms);
            return condition();
        },
        limit);
    platform::ui::Screen::shared().layoutIfNeeded();
    return held;
}

// The first shown label with exactly that text, top window first.
inline platform::ui::Label* shownLabel(const std::string& text) {
    const auto& windows = platform::ui::Screen::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::vector<platform::ui::Label*> labels;
        collectLabels(**it, labels);
        for (auto* label : labels) {
            if (label->text() == text && !label->isHidden()) {
                return label;
            }
        }
    }
    return nullptr;
}

// The screen rectangle of a view.
inline platform::ui::Rect screenRect(const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
}

}  // namespace sdk::uitest
