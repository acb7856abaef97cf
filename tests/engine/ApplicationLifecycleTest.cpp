#include "engine/ApplicationLifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/velmora/HostAppController.h"
#include "platform/device/Application.h"
#include "platform/runtime/NotificationCenter.h"

namespace {

using platform::Application;

std::string stateName() {
    switch (Application::shared().state()) {
        case Application::State::active:
            return "active";
        case Application::State::inactive:
            return "inactive";
        case Application::State::background:
            return "background";
    }
    return "";
}

// Notes each life-cycle call with the state the app is in at that moment.
class LifecycleController : public velmora::HostAppController {
  public:
    explicit LifecycleController(std::vector<std::string>& events) : events_(events) {}

    bool didFinishLaunchingWithOptions(const nlohmann::json& options) override {
        events_.push_back("launch " + options.dump());
        return false;
    }
    void didBecomeActive() override { note("didBecomeActive"); }
    void willResignActive() override { note("willResignActive"); }
    void didEnterBackground() override { note("didEnterBackground"); }
    void willEnterForeground() override { note("willEnterForeground"); }
    void willTerminate() override { note("willTerminate"); }

  private:
    void note(const std::string& call) { events_.push_back(call + " (" + stateName() + ")"); }
    std::vector<std::string>& events_;
};

// One walk through the states: the platform application is one per process.
TEST(ApplicationLifecycleTest, EveryMovePassesThroughTheStatesBetween) {
    std::vector<std::string> events;
    std::vector<platform::ObserverToken> tokens;
    for (const char* name :
         {Application::didBecomeActiveNotification, Application::willResignActiveNotification,
          Application::didEnterBackgroundNotification,
          Application::willEnterForegroundNotification}) {
        tokens.push_back(platform::NotificationCenter::shared().addObserver(
            name, [&events, name](const nlohmann::json&) { events.push_back(name); }));
    }
    LifecycleController controller(events);
    engine::ApplicationLifecycle lifecycle(controller);

    struct Step {
        std::function<void()> move;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {[&] {
             EXPECT_FALSE(lifecycle.launch({{"url", "skyharbor://x"}}));
         },
         {R"(launch {"url":"skyharbor://x"})"}},
        {[&] { lifecycle.becomeActive(); },
         {"ApplicationDidBecomeActive", "didBecomeActive (active)"}},
        {[&] { lifecycle.becomeActive(); }, {}},
        {[&] { lifecycle.enterBackground(); },
         {"willResignActive (active)", "ApplicationWillResignActive",
          "ApplicationDidEnterBackground", "didEnterBackground (background)"}},
        {[&] { lifecycle.enterBackground(); }, {}},
        {[&] { lifecycle.resignActive(); }, {}},
        {[&] { lifecycle.becomeActive(); },
         {"willEnterForeground (background)", "ApplicationWillEnterForeground",
          "ApplicationDidBecomeActive", "didBecomeActive (active)"}},
        {[&] { lifecycle.resignActive(); },
         {"willResignActive (active)", "ApplicationWillResignActive"}},
        {[&] { lifecycle.enterForeground(); }, {}},
        {[&] { lifecycle.terminate(); }, {"willTerminate (inactive)"}},
        {[&] { lifecycle.terminate(); }, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        events.clear();
        steps[i].move();
        EXPECT_EQ(events, steps[i].expected);
    }
}

}  // namespace
