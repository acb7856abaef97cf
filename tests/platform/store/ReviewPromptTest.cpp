#include "platform/store/ReviewPrompt.h"

#include "platform/runtime/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::store;
using std::chrono::hours;

struct PromptBench {
    ReviewPrompt make() {
        ReviewPrompt prompt(folder.path() / "review.json", hours(24), [this] { return now; });
        prompt.setPresenter([this](ReviewPrompt::Done done) {
            ++shown;
            dismiss = std::move(done);
        });
        return prompt;
    }

    testsupport::TempDir folder;
    WallClock::time_point now = WallClock::time_point(std::chrono::seconds(1'800'000'000));
    int shown = 0;
    ReviewPrompt::Done dismiss;
};

TEST(ReviewPrompt, ShowsAtMostOncePerIntervalAcrossRestarts) {
    PromptBench bench;
    {
        ReviewPrompt prompt = bench.make();
        EXPECT_TRUE(prompt.requestReview());
        EXPECT_FALSE(prompt.requestReview()) << "already showing";
        bench.dismiss(4);
        EXPECT_EQ(prompt.lastRating(), 4);
        EXPECT_EQ(prompt.lastShown(), bench.now);
    }
    ReviewPrompt restarted = bench.make();
    const struct {
        hours later;
        bool shows;
    } steps[] = {{hours(1), false},
                 {hours(23), false},
                 {hours(24), true},
                 {hours(47), false},
                 {hours(48), true}};
    const WallClock::time_point start = bench.now;
    for (const auto& step : steps) {
        bench.now = start + step.later;
        EXPECT_EQ(restarted.requestReview(), step.shows) << step.later.count() << " h";
        if (step.shows) {
            bench.dismiss(std::nullopt);
        }
    }
    EXPECT_EQ(bench.shown, 3);
    EXPECT_EQ(restarted.lastRating(), 4) << "a dismissed sheet keeps the earlier rating";
}

TEST(ReviewPrompt, AClockSetBackBeforeTheLastShowingAllowsItAgain) {
    PromptBench bench;
    ReviewPrompt prompt = bench.make();
    EXPECT_TRUE(prompt.requestReview());
    bench.dismiss(5);
    bench.now -= hours(1);
    EXPECT_TRUE(prompt.requestReview());
}

TEST(ReviewPrompt, ABrokenStateFileIsReportedAndTakenAsNeverShown) {
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"not JSON", R"({"lastShownMs": )", "is not JSON"},
        {"not an object", "[1]", "is not a JSON object"},
        {"nested too deep",
         R"({"lastShownMs": 1800000000000, "x": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}",
         "nests deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        PromptBench bench;
        const auto file = bench.folder.path() / "review.json";
        ASSERT_FALSE(platform::AtomicFile::write(file, c.text));
        ReviewPrompt prompt = bench.make();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(prompt.requestReview()) << c.name;
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_NE(complaint.find(file.string() + " " + c.why), std::string::npos)
            << c.name << ": " << complaint;
        bench.dismiss(2);
        // Showing it wrote a sound state again.
        EXPECT_EQ(prompt.lastShown(), bench.now) << c.name;
        EXPECT_EQ(prompt.lastRating(), 2) << c.name;
    }
}

TEST(ReviewPrompt, WithoutASheetARequestIsOnlyCounted) {
    PromptBench bench;
    ReviewPrompt prompt(bench.folder.path() / "review.json", hours(24), [&] { return bench.now; });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(prompt.requestReview());
    EXPECT_FALSE(prompt.requestReview());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(prompt.lastShown(), bench.now);
    EXPECT_EQ(prompt.lastRating(), std::nullopt);
}

}  // namespace

namespace {

TEST(ReviewPrompt, ASheetThatFailsCountsAsShownAndDismissed) {
    PromptBench bench;
    ReviewPrompt prompt = bench.make();
    prompt.setPresenter([](ReviewPrompt::Done) { throw std::runtime_error("no window"); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(prompt.requestReview());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no window"), std::string::npos);
    EXPECT_EQ(prompt.lastShown(), bench.now);
    bench.now += hours(24);
    prompt.setPresenter([&](ReviewPrompt::Done done) { done(3); });
    EXPECT_TRUE(prompt.requestReview()) << "not left showing";
    EXPECT_EQ(prompt.lastRating(), 3);
}

}  // namespace
