#include "platform/device/Application.h"

#include "platform/runtime/NotificationCenter.h"

#include <gtest/gtest.h>

using platform::Application;
using platform::NotificationCenter;
using State = Application::State;

namespace {

// Records the life-cycle notifications with the state each observer saw.
class LifeCycleRecorder {
  public:
    LifeCycleRecorder() {
        for (const char* name :
             {Application::didBecomeActiveNotification, Application::willResignActiveNotification,
              Application::willEnterForegroundNotification,
              Application::didEnterBackgroundNotification}) {
            tokens_.push_back(
                NotificationCenter::shared().addObserver(name, [this, name](const nlohmann::json&) {
                    seen_.emplace_back(name, Application::shared().state());
                }));
        }
    }
    std::vector<std::pair<std::string, State>> take() { return std::exchange(seen_, {}); }

  private:
    std::vector<platform::ObserverToken> tokens_;
    std::vector<std::pair<std::string, State>> seen_;
};

}  // namespace

TEST(Application, changesPostEachStepInOrder) {
    auto& application = Application::shared();
    LifeCycleRecorder recorder;
    EXPECT_EQ(application.state(), State::inactive);

    using Steps = std::vector<std::pair<std::string, State>>;
    struct Case {
        const char* name;
        void (Application::*change)();
        State after;
        Steps posted;
    };
    const std::vector<Case> cases = {
        {"launch",
         &Application::becomeActive,
         State::active,
         {{Application::didBecomeActiveNotification, State::active}}},
        {"again", &Application::becomeActive, State::active, {}},
        {"home button",
         &Application::enterBackground,
         State::background,
         {{Application::willResignActiveNotification, State::active},
          {Application::didEnterBackgroundNotification, State::background}}},
        {"background already", &Application::resignActive, State::background, {}},
        {"back",
         &Application::becomeActive,
         State::active,
         {{Application::willEnterForegroundNotification, State::background},
          {Application::didBecomeActiveNotification, State::active}}},
        {"call comes in",
         &Application::resignActive,
         State::inactive,
         {{Application::willResignActiveNotification, State::active}}},
        {"foreground already", &Application::enterForeground, State::inactive, {}},
        {"call ends",
         &Application::becomeActive,
         State::active,
         {{Application::didBecomeActiveNotification, State::active}}},
    };
    for (const auto& testCase : cases) {
        (application.*testCase.change)();
        EXPECT_EQ(application.state(), testCase.after) << testCase.name;
        EXPECT_EQ(recorder.take(), testCase.posted) << testCase.name;
    }
}
