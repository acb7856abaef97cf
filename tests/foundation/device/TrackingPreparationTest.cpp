#include "foundation/device/TrackingPreparation.h"

#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/Application.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::Application;
using platform::MainLoop;
using platform::TrackingAuthorization;
using sdk::TrackingPreparation;
using Status = TrackingAuthorization::Status;
using State = Application::State;

namespace {

void moveApplicationTo(State state) {
    auto& application = Application::shared();
    switch (state) {
        case State::active:
            application.becomeActive();
            break;
        case State::inactive:
            application.becomeActive();
            application.resignActive();
            break;
        case State::background:
            application.enterBackground();
            break;
    }
}

// One step of a scenario and what must hold after it: how many times the
// question was shown, and how many completions ran.
struct Step {
    enum class Kind { Advance, BecomeActive, ResignActive, Answer, Settle } kind;
    long value;  // milliseconds for Advance, a status for Answer and Settle
    int prompts;
    int completions;
};

Step advance(long ms, int prompts, int completions) {
    return {Step::Kind::Advance, ms, prompts, completions};
}
Step becomeActive(int prompts, int completions) {
    return {Step::Kind::BecomeActive, 0, prompts, completions};
}
Step resignActive(int prompts, int completions) {
    return {Step::Kind::ResignActive, 0, prompts, completions};
}
Step answer(Status status, int prompts, int completions) {
    return {Step::Kind::Answer, static_cast<long>(status), prompts, completions};
}
// The kept decision changes without a prompt (the user decides in the settings).
Step settle(Status status, int prompts, int completions) {
    return {Step::Kind::Settle, static_cast<long>(status), prompts, completions};
}

class TrackingPreparationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainLoop::shared().useTestClock();
        TrackingAuthorization::shared().setPrompt([this](TrackingAuthorization::Completion reply) {
            ++prompts_;
            reply_ = std::move(reply);
        });
    }
    void TearDown() override {
        TrackingAuthorization::shared().setPrompt(nullptr);
        MainLoop::shared().useRealClock();
    }

    // A fresh container, preparation and counters for one scenario.
    struct Scenario {
        testsupport::TempDir container;
        testsupport::ScopedEnvironment environment{"APP_CONTAINER", container.path().string()};
        TrackingPreparation preparation;
        int completions = 0;

        void keep(Status status) const {
            const std::string text =
                R"({"status":")" + TrackingAuthorization::statusName(status) + "\"}";
            ASSERT_FALSE(platform::AtomicFile::write(
                container.path() / "Library" / "Device" / "tracking.json", text));
        }
        void prepare() {
            preparation.prepare([this] { ++completions; });
        }
    };

    void run(Scenario& scenario, const Step& step) {
        switch (step.kind) {
            case Step::Kind::Advance:
                MainLoop::shared().advance(std::chrono::milliseconds(step.value));
                break;
            case Step::Kind::BecomeActive:
                Application::shared().becomeActive();
                break;
            case Step::Kind::ResignActive:
                Application::shared().resignActive();
                break;
            case Step::Kind::Answer:
                ASSERT_TRUE(reply_) << "no question to answer";
                std::exchange(reply_, nullptr)(static_cast<Status>(step.value));
                break;
            case Step::Kind::Settle:
                scenario.keep(static_cast<Status>(step.value));
                break;
        }
        MainLoop::shared().runUntilIdle();
    }

    // Leaves no question open for the next scenario.
    void dismissOpenQuestion() {
        if (reply_) {
            std::exchange(reply_, nullptr)(Status::notDetermined);
            MainLoop::shared().runUntilIdle();
        }
        prompts_ = 0;
    }

    int prompts_ = 0;
    TrackingAuthorization::Completion reply_;
};

}  // namespace

TEST_F(TrackingPreparationTest, scenarios) {
    struct Case {
        const char* name;
        std::optional<Status> kept;
        State stateAtStart;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"already restricted", Status::restricted, State::inactive, {advance(0, 0, 1)}},
        {"already denied", Status::denied, State::background, {advance(0, 0, 1)}},
        {"already authorised", Status::authorized, State::inactive, {advance(0, 0, 1)}},
        {"undecided then granted",
         std::nullopt,
         State::inactive,
         {advance(60'000, 0, 0), becomeActive(0, 0), advance(5'999, 0, 0), advance(1, 1, 0),
          answer(Status::authorized, 1, 1)}},
        {"undecided then denied",
         std::nullopt,
         State::background,
         {becomeActive(0, 0), advance(6'000, 1, 0), answer(Status::denied, 1, 1)}},
        {"already active",
         std::nullopt,
         State::active,
         {advance(5'999, 0, 0), advance(1, 1, 0), answer(Status::denied, 1, 1)}},
        {"inactive again when the delay ends",
         std::nullopt,
         State::inactive,
         {becomeActive(0, 0), resignActive(0, 0), advance(6'000, 0, 0), advance(60'000, 0, 0),
          becomeActive(1, 0), answer(Status::authorized, 1, 1)}},
        {"dismissed, then decided while polling",
         std::nullopt,
         State::active,
         {advance(6'000, 1, 0), answer(Status::notDetermined, 1, 0), advance(2'000, 1, 0),
          settle(Status::denied, 1, 0), advance(1'000, 1, 1)}},
        {"dismissed, polling gives up",
         std::nullopt,
         State::active,
         {advance(6'000, 1, 0), answer(Status::notDetermined, 1, 0), advance(9'999, 1, 0),
          advance(1, 1, 1), advance(60'000, 1, 1)}},
        {"never active", std::nullopt, State::background, {advance(3'600'000, 0, 0)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        moveApplicationTo(testCase.stateAtStart);
        Scenario scenario;
        if (testCase.kept) {
            scenario.keep(*testCase.kept);
        }
        scenario.prepare();
        EXPECT_EQ(scenario.completions, 0) << "completions run on the main loop";
        MainLoop::shared().runUntilIdle();
        for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
            run(scenario, testCase.steps[i]);
            EXPECT_EQ(prompts_, testCase.steps[i].prompts) << "after step " << i;
            EXPECT_EQ(scenario.completions, testCase.steps[i].completions) << "after step " << i;
        }
        dismissOpenQuestion();
    }
}

TEST_F(TrackingPreparationTest, laterPreparationsCompleteWithTheFirst) {
    moveApplicationTo(State::active);
    Scenario scenario;
    scenario.prepare();
    scenario.prepare();
    EXPECT_TRUE(scenario.preparation.isRunning());
    MainLoop::shared().advance(std::chrono::seconds(6));
    ASSERT_EQ(prompts_, 1);
    EXPECT_EQ(scenario.completions, 0);

    std::exchange(reply_, nullptr)(Status::authorized);
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(scenario.completions, 2);
    EXPECT_FALSE(scenario.preparation.isRunning());

    // Once done, a preparation completes at once and asks nothing.
    scenario.prepare();
    EXPECT_EQ(scenario.completions, 2);
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(scenario.completions, 3);
    EXPECT_EQ(prompts_, 1);
}

TEST_F(TrackingPreparationTest, eachStepLogsItsConfiguredText) {
    const sdk::CoreStringTable& strings = sdk::SDKConfig::shared().strings();
    const auto text = [](const std::optional<std::string>& entry,
                         std::initializer_list<sdk::FormatArgument> arguments = {}) {
        EXPECT_TRUE(entry && !entry->empty()) << "the configuration lacks a log text";
        return sdk::ConfigFormat::format(entry.value_or(""), arguments);
    };
    const auto status = [](Status status) {
        return sdk::AppInfo::trackingStatusName(static_cast<long>(status));
    };
    const std::string active = sdk::AppInfo::applicationStateName(static_cast<long>(State::active));
    struct Case {
        const char* name;
        std::optional<Status> kept;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"already denied",
         Status::denied,
         {text(strings.trackingPrepareLogText2),
          text(strings.trackingPrepareLogText3, {status(Status::denied), 2}),
          text(strings.trackingPrepareLogText5), text(strings.trackingPrepareLogText8)}},
        {"asked while active, then granted",
         std::nullopt,
         {text(strings.trackingPrepareLogText2),
          text(strings.trackingPrepareLogText3, {status(Status::notDetermined), 0}),
          text(strings.trackingPrepareLogText7), text(strings.trackingWaitLogText1),
          text(strings.trackingWaitLogText2, {6}), text(strings.trackingWaitLogText3),
          text(strings.trackingWaitLogText4, {active}), text(strings.trackingWaitLogText5),
          text(strings.trackingRequestLogText1), text(strings.trackingRequestLogText2),
          text(strings.trackingRequestLogText3, {status(Status::authorized), 3}),
          text(strings.trackingRequestLogText4, {status(Status::authorized), 3}),
          text(strings.trackingRequestLogText5), text(strings.trackingPrepareLogText8)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        moveApplicationTo(State::active);
        Scenario scenario;
        if (testCase.kept) {
            scenario.keep(*testCase.kept);
        }
        const auto log = sdk::LogDestination::make<testsupport::RecordingLogDestination>();
        sdk::SDKLogger::shared().addDestination(log);
        scenario.prepare();
        MainLoop::shared().advance(std::chrono::seconds(6));
        if (reply_) {
            std::exchange(reply_, nullptr)(Status::authorized);
        }
        MainLoop::shared().runUntilIdle();
        sdk::SDKLogger::shared().removeDestination(log);
        EXPECT_EQ(scenario.completions, 1);
        EXPECT_EQ(log->messagesAt(sdk::LogLevels::kDebug), testCase.lines);
    }
}
