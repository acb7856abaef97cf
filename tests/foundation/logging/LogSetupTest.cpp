#include "foundation/logging/LogSetup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "LogTestTexts.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/logging/LogViewerModel.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdk::LogViewerModel;
using namespace sdk::LogLevels;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Standard output goes to a file while it lives.
class CapturedStdout {
  public:
    explicit CapturedStdout(const fs::path& file) {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        std::FILE* target = std::fopen(file.c_str(), "w");
        ::dup2(::fileno(target), STDOUT_FILENO);
        std::fclose(target);
    }
    ~CapturedStdout() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

  private:
    int saved_ = -1;
};

class LogSetupTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::MainLoop::shared();
        sdk::LogSetup::setupLogging(texts_, folder());
    }
    void TearDown() override { sdk::SDKLogger::shared().removeAllDestinations(); }

    fs::path folder() const { return temp_.path() / "Documents" / "Logs"; }
    std::string viewerText(const LogViewerModel& model) {
        std::optional<std::string> text;
        model.reload([&](std::string shown) { text = std::move(shown); });
        EXPECT_TRUE(platform::MainLoop::shared().runUntil([&] { return text.has_value(); }));
        return text.value_or("");
    }

    std::shared_ptr<const sdk::LogTexts> texts_ = logtest::shippedTexts();
    testsupport::TempDir temp_;
};

TEST_F(LogSetupTest, ConsoleShowsStepsWhileTheFileKeepsEveryLevel) {
    const fs::path console = temp_.path() / "stdout.txt";
    {
        CapturedStdout captured(console);
        SDK_LOG(kDebug, "detail line");
        SDK_LOG(kInfo, "step line");
        SDK_LOG(kError, "level one line");
        sdk::SDKLogger::shared().drainAll();
    }
    const std::string shown = contents(console);
    EXPECT_NE(shown.find("step line\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("detail line"), std::string::npos);
    EXPECT_EQ(shown.find("level one line"), std::string::npos);

    const auto file = sdk::LogSetup::fileDestination();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->scramblesLines());
    EXPECT_EQ(file->keepDays(), 7);
    const std::string stored = file->readFile(file->currentFile());
    for (const char* message : {"detail line", "step line", "level one line"}) {
        EXPECT_NE(stored.find(message), std::string::npos) << message;
        EXPECT_EQ(contents(file->currentFile()).find(message), std::string::npos);
    }
    EXPECT_EQ(sdk::LogSetup::consoleDestination()->minimumLevel(), kInfo);
    EXPECT_EQ(sdk::SDKLogger::shared().destinationCount(), 2u);

    // A second setup replaces the two rather than adding more.
    sdk::LogSetup::setupLogging(texts_, folder());
    EXPECT_EQ(sdk::SDKLogger::shared().destinationCount(), 2u);
}

TEST_F(LogSetupTest, SetupPurgesOldDayFiles) {
    const auto file = sdk::LogSetup::fileDestination();
    const fs::path old = folder() / "2020-01-01";
    ASSERT_TRUE(file->appendLine("ancient", old));
    fs::last_write_time(old, std::chrono::file_clock::now() - 24h * 10);
    sdk::LogSetup::setupLogging(texts_, folder());
    sdk::LogSetup::fileDestination()->drain();
    EXPECT_FALSE(fs::exists(old));
}

TEST_F(LogSetupTest, ThePlainSetupWritesToTheCachesAndReadsAndPurgesWhatDocumentsHeld) {
    testsupport::ScopedContainer container;
    const fs::path documents = container.path() / "Documents" / "FileLogDestination";
    const fs::path recent = documents / "2026-03-02";
    const fs::path old = documents / "2020-01-01";
    for (const fs::path& file : {recent, old}) {
        ASSERT_TRUE(sdk::LogSetup::fileDestination()->appendLine("left by an older version", file));
    }
    fs::last_write_time(old, std::chrono::file_clock::now() - 24h * 10);

    sdk::LogSetup::setupLogging(texts_);
    const auto file = sdk::LogSetup::fileDestination();
    file->drain();
    EXPECT_EQ(file->folder(), container.path() / "Library" / "Caches" / "FileLogDestination");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(file->logFiles(), std::vector<fs::path>{recent});
    EXPECT_NE(file->allLogText().find("left by an older version"), std::string::npos);
}

TEST_F(LogSetupTest, ViewerWithoutFilesShowsTheEmptyTextUnderAllDays) {
    LogViewerModel viewer(sdk::LogSetup::fileDestination(), texts_);
    EXPECT_EQ(viewerText(viewer), texts_->viewerEmptyText);
    EXPECT_EQ(viewer.title(), texts_->viewerAllTitle);
    EXPECT_EQ(viewer.dayChoices().size(), 1u);  // only "all days"
    EXPECT_TRUE(viewer.fileChoices().empty());

    LogViewerModel none(nullptr, texts_);
    EXPECT_EQ(viewerText(none), texts_->viewerNoLoggerText);
}

TEST_F(LogSetupTest, ViewerShowsOneDayUnscrambledAndSharesTheStoredText) {
    const auto file = sdk::LogSetup::fileDestination();
    const auto now = std::chrono::system_clock::now();
    const fs::path older = file->fileForDate(now - 24h * 3);
    ASSERT_TRUE(file->appendLine("three days ago", older));
    fs::last_write_time(older, std::chrono::file_clock::now() - 24h * 3);
    SDK_LOG(kInfo, "logged today");
    file->drain();

    LogViewerModel viewer(file, texts_);
    const auto days = viewer.dayChoices();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].title, texts_->viewerAllTitle);
    EXPECT_FALSE(days[0].day);
    EXPECT_EQ(days[1].title, texts_->viewerTodayTitle);

    viewer.setSelectedDate(days[1].day);
    EXPECT_EQ(viewer.title(), texts_->viewerTodayTitle);
    const std::string today = viewerText(viewer);
    EXPECT_NE(today.find("logged today\n"), std::string::npos) << today;
    EXPECT_EQ(today.find("three days ago"), std::string::npos);

    viewer.setSelectedDate(std::nullopt);
    const std::string all = viewerText(viewer);
    EXPECT_LT(all.find("logged today"), all.find("three days ago"));  // newest first

    const auto files = viewer.fileChoices();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].file, file->currentFile());
    EXPECT_EQ(files[0].title, sdk::ConfigFormat::format(texts_->viewerShareFileFormat,
                                                        {file->currentFile().filename().string()}));

    std::optional<std::string> shared;
    viewer.rawTextForSharing([&](std::string text) { shared = std::move(text); });
    ASSERT_TRUE(platform::MainLoop::shared().runUntil([&] { return shared.has_value(); }));
    EXPECT_EQ(shared->find("logged today"), std::string::npos);
    EXPECT_NE(shared->find(contents(older)), std::string::npos);
}

TEST_F(LogSetupTest, ViewerTitlesByCalendarDay) {
    LogViewerModel viewer(nullptr, texts_);
    const auto now = std::chrono::system_clock::now();
    EXPECT_EQ(viewer.titleForDay(now, now), texts_->viewerTodayTitle);
    EXPECT_EQ(viewer.titleForDay(now - 24h, now), texts_->viewerYesterdayTitle);
    const auto earlier = now - 24h * 5;
    EXPECT_EQ(viewer.titleForDay(earlier, now),
              sdk::DateFormatter(texts_->viewerTitleDateFormat).format(earlier));
    EXPECT_EQ(viewer.titleForDay(std::nullopt, now), texts_->viewerAllTitle);
}

}  // namespace
