#include "ui/LogViewerViewController.h"

#include <gtest/gtest.h>

#include "foundation/logging/LogSetup.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AlertView.h"
#include "ui/SDKBaseViewController.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using uitest::UiTest;

class LogViewerUiTest : public UiTest {
  protected:
    LogViewerUiTest() {
        LogSetup::setupLogging(LogTexts::shared(), folder.path());
        LogViewerViewController::setShareHandler(
            [this](const LogViewerViewController::ShareItem& item) { shared.push_back(item); });
    }
    ~LogViewerUiTest() override {
        SDKLogger::shared().removeAllDestinations();
        LogViewerViewController::setShareHandler({});
    }

    // Opens the viewer over an SDK window and waits for its first text.
    LogViewerViewController& open() {
        host = std::make_shared<SDKBaseViewController>(std::make_shared<platform::ui::View>());
        UIManager::shared().showViewController(host);
        driver.runUntilIdle();
        LogViewerViewController::showFromViewController(*host);
        auto* navigation = dynamic_cast<platform::ui::NavigationController*>(
            host->presentedViewController().get());
        auto* viewer = dynamic_cast<LogViewerViewController*>(navigation->topViewController());
        waitForTitle(*viewer, ThemeFactory::style().logViewerAllTitle.value_or("?"));
        return *viewer;
    }

    void waitForTitle(LogViewerViewController& viewer, const std::string& title) {
        EXPECT_TRUE(platform::MainLoop::shared().runUntil([&] {
            return viewer.titleLabel().text() == title && !viewer.textView().text().empty();
        })) << title;
    }

    // Taps the entry of the alert on top that is titled so.
    bool choose(const std::string& title) {
        driver.advance(300ms);
        for (int index = 0;; ++index) {
            auto* button = dynamic_cast<platform::ui::Button*>(
                driver.find("alert.button." + std::to_string(index)));
            if (!button) {
                return false;
            }
            if (button->title() == title) {
                driver.tap(*button);
                driver.advance(300ms);
                return true;
            }
        }
    }

    testsupport::TempDir folder;
    std::shared_ptr<SDKBaseViewController> host;
    std::vector<LogViewerViewController::ShareItem> shared;
};

TEST_F(LogViewerUiTest, WithoutFilesTheViewerShowsTheEmptyTextForAllDaysAndOffersNothing) {
    LogViewerViewController& viewer = open();
    const UIStyleConfig& style = ThemeFactory::style();
    EXPECT_EQ(viewer.textView().text(), style.logViewerEmptyText);
    EXPECT_EQ(viewer.titleLabel().text(), style.logViewerAllTitle);

    ASSERT_TRUE(driver.find("logViewer.share"));
    driver.tap(*driver.find("logViewer.share"));
    driver.advance(300ms);
    EXPECT_NE(uitest::shownLabel(*style.logViewerNoFilesToShareMessage), nullptr);
    EXPECT_TRUE(choose(*style.logViewerOKTitle));
    EXPECT_TRUE(shared.empty());
}

TEST_F(LogViewerUiTest, ChoosingTodayShowsOnlyTodaysLinesInClearAndSharingGivesStoredTextOrAFile) {
    auto destination = LogSetup::fileDestination();
    const auto now = std::chrono::system_clock::now();
    ASSERT_TRUE(destination->appendLine("today's line", destination->fileForDate(now)));
    ASSERT_TRUE(destination->appendLine("older line", destination->fileForDate(now - 48h)));
    const UIStyleConfig& style = ThemeFactory::style();

    LogViewerViewController& viewer = open();
    EXPECT_NE(viewer.textView().text().find("older line"), std::string::npos);

    driver.tap(*driver.find("logViewer.chooseDate"));
    ASSERT_TRUE(choose(*style.logViewerTodayTitle));
    waitForTitle(viewer, *style.logViewerTodayTitle);
    EXPECT_NE(viewer.textView().text().find("today's line"), std::string::npos);
    EXPECT_EQ(viewer.textView().text().find("older line"), std::string::npos);

    driver.tap(*driver.find("logViewer.share"));
    ASSERT_TRUE(choose(*style.logViewerShareAllTitle));
    ASSERT_TRUE(platform::MainLoop::shared().runUntil([&] { return shared.size() == 1; }));
    const auto* raw = std::get_if<std::string>(&shared[0]);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->find("today's line"), std::string::npos);  // still scrambled
    EXPECT_FALSE(raw->empty());

    const auto files = viewer.model().fileChoices();
    ASSERT_EQ(files.size(), 2u);
    driver.tap(*driver.find("logViewer.share"));
    ASSERT_TRUE(choose(files[1].title));
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(std::get<std::filesystem::path>(shared[1]), files[1].file);

    driver.tap(*driver.find("logViewer.cancel"));
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(LogViewerUiTest, WithoutAFileDestinationTheViewerSaysSoAndItsActionsDoNothing) {
    auto viewer = std::make_shared<LogViewerViewController>(nullptr);
    UIManager::shared().showViewController(viewer);
    driver.runUntilIdle();
    EXPECT_EQ(viewer->textView().text(), ThemeFactory::style().logViewerNoLoggerText);
    driver.tap(*driver.find("logViewer.chooseDate"));
    driver.tap(*driver.find("logViewer.share"));
    driver.advance(300ms);
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
}

}  // namespace
}  // namespace sdk
