#include "core/ServerActionHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/logging/LogDestination.h"
#include "foundation/logging/LogTexts.h"
#include "foundation/logging/SDKLogger.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MainLoop;

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// The configured type text of an action code.
std::string typeOf(long code) {
    const std::string names = text(SDKConfig::shared().strings().actionTypeNames);
    std::size_t start = 0;
    for (long i = 0; i < code; ++i) {
        start = names.find(',', start) + 1;
    }
    return names.substr(start, names.find(',', start) - start);
}

NoticeModel notice(const std::string& type, std::string url = "", bool flag = false,
                   std::string message = "") {
    NoticeModel model;
    model.type = type;
    model.targetURL = std::move(url);
    model.flag = flag;
    model.text = std::move(message);
    return model;
}

class ServerActionHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.useTestClock();
        harness.manager().setHostDelegate(ui.host);
        handler().setTerminator(
            [this](int status) { ui.journal.push_back("exit " + std::to_string(status)); });
    }
    void TearDown() override {
        loop.runUntilIdle();
        loop.useRealClock();
        SDKConfig::shared().setSdkDisabled(false);
    }

    ServerActionHandler& handler() { return harness.manager().actionHandler(); }
    // Runs the list; the journal gets "done" when the completion runs.
    void run(const std::vector<NoticeModel>& notices) {
        handler().runActions(notices, 0, [this] { ui.journal.push_back("done"); });
    }

    const DialogTexts& dialogs = SDKConfig::shared().dialogTexts();
    MainLoop& loop = MainLoop::shared();
    testing::RecordingUI ui;
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
};

TEST_F(ServerActionHandlerTest, EachCodeDoesItsActionAtOnceOrAfterHalfASecond) {
    const std::string alert = "alert " + text(dialogs.alertTitle);
    const std::string update = "alert " + text(dialogs.updateTitle);
    const std::string buttons =
        text(dialogs.updateButtonTitle) + "|" + text(dialogs.updateLaterButtonTitle);
    struct Case {
        NoticeModel notice;
        std::vector<std::string> atOnce;
        std::vector<std::string> afterDelay;
        bool disablesSDK = false;
    };
    const std::vector<Case> cases{
        {notice(typeOf(0), "", false, "note"), {"done"}, {}},
        {notice(typeOf(1), "", false, "closed"), {"done"}, {alert + ": closed []"}},
        {notice(typeOf(2), "https://store/app", true, "new"),
         {"done"},
         {update + ": new [" + text(dialogs.updateButtonTitle) + "]"}},
        {notice(typeOf(2), "https://store/app", false, "new"),
         {"done"},
         {update + ": new [" + buttons + "]"}},
        {notice(typeOf(3), "https://site/closed"),
         {"detached screen 6 https://site/closed", "done"},
         {},
         true},
        {notice(typeOf(4), "https://site/news"), {"screen 6 https://site/news", "done"}, {}},
        {notice(typeOf(5)), {"done"}, {}},
        {notice(typeOf(6), "", true), {"screen 2 [true,\"\"]", "done"}, {}},
        {notice(typeOf(7)), {"done"}, {}},
        {notice(typeOf(8)), {"done"}, {}},
        {notice("no-such-action", "https://site/x"), {"done"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.notice.type + " (code " + std::to_string(c.notice.action()) + ")");
        ui.journal.clear();
        SDKConfig::shared().setSdkDisabled(false);
        harness.manager().setHostDelegate(ui.host);

        run({c.notice});
        EXPECT_EQ(ui.journal, c.atOnce);
        loop.advance(ServerActionHandler::kAlertDelay - 1ms);
        EXPECT_EQ(ui.journal, c.atOnce);
        loop.advance(1ms);
        std::vector<std::string> all = c.atOnce;
        all.insert(all.end(), c.afterDelay.begin(), c.afterDelay.end());
        EXPECT_EQ(ui.journal, all);

        EXPECT_EQ(SDKConfig::shared().sdkDisabled(), c.disablesSDK);
        EXPECT_EQ(harness.manager().hostDelegate() == nullptr, c.disablesSDK);
        ui.alerts->completions.clear();
    }
}

TEST_F(ServerActionHandlerTest, EntriesBetweenThatDoNothingAreSkippedAndTheRestStillRuns) {
    run({notice(typeOf(4), "https://site/first"), notice("no-such-action", "https://site/x"),
         notice(typeOf(5), "https://site/five"), notice(typeOf(7), "https://site/seven"),
         notice(typeOf(6), "", true), notice(typeOf(4), "https://site/last")});
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{"screen 6 https://site/first", "screen 2 [true,\"\"]",
                                        "screen 6 https://site/last", "done"}));
}

TEST_F(ServerActionHandlerTest, AnEmptyListCompletesAtOnce) {
    run({});
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"done"}));
}

TEST_F(ServerActionHandlerTest, AQuitAlertAfterAPageShowsThePageFirstAndEndsTheAppOnItsTap) {
    run({notice(typeOf(1), "", false, "maintenance"), notice(typeOf(4), "https://site/why")});
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"screen 6 https://site/why", "done"}));
    loop.advance(ServerActionHandler::kAlertDelay);
    ASSERT_EQ(ui.alerts->completions.size(), 1u);
    EXPECT_EQ(ui.journal.back(), "alert " + text(dialogs.alertTitle) + ": maintenance []");
    ui.alerts->tap(0);
    EXPECT_EQ(ui.journal.back(), "exit 0");
}

TEST_F(ServerActionHandlerTest, AForcedUpdateComesBackAfterEveryTapAndOpensItsLink) {
    const std::string link = text(SDKConfig::shared().strings().sdkSchemePrefix) + "://openLink";
    run({notice(typeOf(2), link, true, "update now")});
    for (int round = 0; round < 3; ++round) {
        loop.advance(ServerActionHandler::kAlertDelay);
        ASSERT_EQ(ui.alerts->completions.size(), 1u) << "round " << round;
        ui.journal.clear();
        ui.alerts->tap(0);
        EXPECT_EQ(ui.journal, (std::vector<std::string>{"web bridge openLink \"" + link +
                                                        "\" without web view"}));
    }
}

TEST_F(ServerActionHandlerTest, TheLaterButtonOfAnOptionalUpdateOnlyClosesIt) {
    run({notice(typeOf(2), "https://store/app", false, "update?")});
    loop.advance(ServerActionHandler::kAlertDelay);
    ui.journal.clear();
    ui.alerts->tap(1);
    loop.advance(10s);
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_TRUE(ui.alerts->completions.empty());
}

// Appends each line to a file on its queue.
class FileLines : public LogDestination {
  public:
    FileLines(ConstructionKey key, std::filesystem::path file)
        : LogDestination(key, LogTexts::shared()), file_(std::move(file)) {
        setMinimumLevel(LogLevels::kError);
    }
    std::string send(const LogRecord& record) override {
        std::string built = LogDestination::send(record);
        std::ofstream(file_, std::ios::app) << built << "\n";
        return built;
    }

  private:
    std::filesystem::path file_;
};

TEST(ServerActionHandlerExitTest, EndingTheProcessWritesOutTheQueuedLogLinesFirst) {
    testsupport::TempDir folder;
    const auto file = folder.path() / "lines.txt";
    constexpr int kLines = 2000;
    EXPECT_EXIT(
        {
            SDKLogger::shared().removeAllDestinations();
            SDKLogger::shared().addDestination(LogDestination::make<FileLines>(file));
            for (int i = 0; i < kLines; ++i) {
                SDK_LOG(LogLevels::kInfo, "line %d", i);
            }
            ServerActionHandler::endProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    EXPECT_EQ(count, kLines);
}

}  // namespace
}  // namespace sdk
