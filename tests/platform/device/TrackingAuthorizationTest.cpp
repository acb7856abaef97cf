/*
 * Checks how a tracking decision is asked for, kept in the container and reused, and how the
 * advertising identifier depends on it. Each test gets a fresh container through APP_CONTAINER,
 * while the TrackingAuthorization object is shared by the whole process. A request travels through
 * the main loop to the prompt, the test answers through the callback it was handed, and a further
 * turn of the loop delivers the status. That is why runUntilIdle stands between each step and the
 * checks on it.
 */
#include "platform/device/AdvertisingIdentifier.h"
#include "platform/device/TrackingAuthorization.h"
#include "platform/device/Uuid.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::AdvertisingIdentifier;
using platform::MainLoop;
using platform::TrackingAuthorization;
using Status = TrackingAuthorization::Status;

namespace {

class TrackingAuthorizationTest : public ::testing::Test {
  protected:
    // The prompt set by holdPrompts captures this fixture, but the shared object outlives it.
    // Clearing the prompt prevents a later call into a destroyed fixture and lets the next test
    // start without one.
    ~TrackingAuthorizationTest() override { tracking().setPrompt(nullptr); }

    static TrackingAuthorization& tracking() { return TrackingAuthorization::shared(); }

    std::filesystem::path decisionFile() const {
        return container_.path() / "Library" / "Device" / "tracking.json";
    }

    // Installs a prompt that holds its answer callback for the test to call.
    void holdPrompts() {
        // A new question replaces answer_, so it belongs to the latest prompt shown.
        tracking().setPrompt([this](TrackingAuthorization::Completion answer) {
            ++promptsShown_;
            answer_ = std::move(answer);
        });
    }

    // Requests and collects the reported statuses.
    void request() {
        tracking().requestAuthorization([this](Status status) { reported_.push_back(status); });
    }

    testsupport::TempDir container_;
    testsupport::ScopedEnvironment environment_{"APP_CONTAINER", container_.path().string()};
    int promptsShown_ = 0;
    TrackingAuthorization::Completion answer_;
    std::vector<Status> reported_;
};

}  // namespace

TEST_F(TrackingAuthorizationTest, aKeptDecisionIsReportedWithoutAsking) {
    // Writing the file directly stands for a decision made in an earlier run. The prompt is
    // installed as well, so that a count of 0 means it was not needed.
    ASSERT_FALSE(platform::AtomicFile::write(decisionFile(), R"({"status":"restricted"})"));
    holdPrompts();
    request();
    EXPECT_TRUE(reported_.empty()) << "the completion runs later, on the main loop";
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(reported_, std::vector<Status>{Status::restricted});
    EXPECT_EQ(promptsShown_, 0);
}

TEST_F(TrackingAuthorizationTest, oneQuestionAnswersEveryWaitingRequestAndIsKept) {
    holdPrompts();
    // Both requests are made before the loop runs, so they wait on the same question: one prompt,
    // two reports.
    request();
    request();
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(promptsShown_, 1);
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(tracking().status(), Status::notDetermined);

    answer_(Status::denied);
    // If this answer counted, reported_ would hold more than two entries or the status would
    // become authorized.
    answer_(Status::authorized);  // a second answer to the same question does not count
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(reported_, (std::vector<Status>{Status::denied, Status::denied}));
    EXPECT_EQ(tracking().status(), Status::denied);

    // The third request finds the kept decision, so the prompt count stays at 1 while one more
    // report arrives.
    request();
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(promptsShown_, 1);
    EXPECT_EQ(reported_.back(), Status::denied);
}

TEST_F(TrackingAuthorizationTest, anUnansweredQuestionKeepsNothingAndIsAskedAgain) {
    holdPrompts();
    request();
    MainLoop::shared().runUntilIdle();
    // notDetermined is passed on to the requester but is not a decision. Nothing is written, and
    // the next request therefore raises the prompt count to 2.
    answer_(Status::notDetermined);
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(reported_, std::vector<Status>{Status::notDetermined});
    EXPECT_FALSE(std::filesystem::exists(decisionFile()));

    request();
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(promptsShown_, 2);
    answer_(Status::authorized);
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(tracking().status(), Status::authorized);
}

TEST_F(TrackingAuthorizationTest, withoutAPromptTheUserDefaultAnswers) {
    // The first member is the text stored in the user defaults, or nothing to leave the key unset.
    // An unknown word such as "maybe" counts the same as no answer.
    const std::vector<std::pair<std::optional<std::string>, Status>> cases = {
        {"authorized", Status::authorized},    {"denied", Status::denied},
        {"restricted", Status::restricted},    {"maybe", Status::notDetermined},
        {std::nullopt, Status::notDetermined},
    };
    for (const auto& [answer, expected] : cases) {
        // A container for each case keeps one answer from deciding the next: a kept "authorized"
        // would otherwise be reported for "denied" too. It temporarily takes the place of the
        // fixture's container.
        testsupport::TempDir container;
        const testsupport::ScopedEnvironment fresh("APP_CONTAINER", container.path().string());
        if (answer) {
            platform::UserDefaults::standard().setString(TrackingAuthorization::answerDefaultsKey,
                                                         *answer);
        }
        std::optional<Status> reported;
        tracking().requestAuthorization([&](Status status) { reported = status; });
        MainLoop::shared().runUntilIdle();
        EXPECT_EQ(reported, expected) << answer.value_or("none");
        EXPECT_EQ(tracking().status(), expected) << answer.value_or("none");
    }
}

TEST_F(TrackingAuthorizationTest, aBrokenDecisionFileReadsAsNotDetermined) {
    // `why` is the reason expected in the complaint on stderr. The last text carries a valid
    // "authorized" next to 100000 nested arrays: the nesting limit rejects the file as a whole, so
    // its status must not be used.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"{", "holds no decision"},
        {R"({"status":3})", "holds no decision"},
        {R"({"status":"sure"})", "holds no decision"},
        {"[]", "holds no decision"},
        {R"({"status":"authorized","x":)" + std::string(100000, '[') + std::string(100000, ']') +
             "}",
         "nests deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(platform::AtomicFile::write(decisionFile(), c.text));
        // Capturing starts after the write and ends right after status(), so the complaint comes
        // from reading this case's file.
        testing::internal::CaptureStderr();
        EXPECT_EQ(tracking().status(), Status::notDetermined) << c.why;
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_NE(complaint.find(decisionFile().string() + " " + c.why), std::string::npos)
            << complaint;
    }
    // The next answer replaces the broken file.
    holdPrompts();
    request();
    MainLoop::shared().runUntilIdle();
    // answer_ is set only when the prompt was shown, so the test stops here rather than call an
    // empty callback.
    ASSERT_TRUE(answer_);
    answer_(Status::denied);
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(tracking().status(), Status::denied);
}

TEST_F(TrackingAuthorizationTest, advertisingIdentifierIsZeroUntilTrackingIsAuthorised) {
    // No decision file exists yet, and that gives the same zero identifier as a denial.
    EXPECT_EQ(AdvertisingIdentifier::current(), AdvertisingIdentifier::zero);
    ASSERT_FALSE(platform::AtomicFile::write(decisionFile(), R"({"status":"denied"})"));
    EXPECT_EQ(AdvertisingIdentifier::current(), AdvertisingIdentifier::zero);

    // The file changes behind the object's back, so the next call has to notice the new decision
    // and not repeat the earlier zero.
    ASSERT_FALSE(platform::AtomicFile::write(decisionFile(), R"({"status":"authorized"})"));
    const auto identifier = AdvertisingIdentifier::current();
    EXPECT_TRUE(platform::isUuidString(identifier));
    EXPECT_NE(identifier, AdvertisingIdentifier::zero);
    // Once tracking is authorized, repeated calls must give the same identifier, not a new one
    // each time.
    EXPECT_EQ(AdvertisingIdentifier::current(), identifier);
}
