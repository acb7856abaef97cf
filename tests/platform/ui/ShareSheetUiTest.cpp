// The share sheet in the headless UI: answered by taps, by the test hook or by the setting.

#include "platform/ui/ShareSheet.h"

#include <gtest/gtest.h>

#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sheet.h"
#include "platform/ui/Window.h"
#include "tests/support/ScopedEnvironment.h"

namespace platform::ui {
namespace {

// The callback given to the sheet appends to answers, so a test sees how many answers came as well
// as which. The automatic answer is static on ShareSheet and outlives the fixture, so TearDown
// must reset it or a later test's sheet would be answered without a tap.
class ShareSheetUiTest : public ::testing::Test {
  protected:
    void TearDown() override { ShareSheet::setAutomaticAnswer(std::nullopt); }

    // Presents a sheet offering two places; the answers it gave so far.
    std::vector<std::optional<std::string>>& present() {
        ShareSheet::present({"Share", "Post this picture?", picture},
                            {{"friends", "Friends"}, {"circle", "Circle"}},
                            [this](std::optional<std::string> place) { answers.push_back(place); });
        return answers;
    }

    // Keeps a setting from the surrounding shell from answering the sheets these tests mean to
    // tap.
    testsupport::ScopedEnvironment noSetting{ShareSheet::kEnvironmentSetting, std::nullopt};
    HeadlessDriver driver;
    std::shared_ptr<const Image> picture = Image::solidColor(Color::white(), {64, 48});
    std::vector<std::optional<std::string>> answers;
};

TEST_F(ShareSheetUiTest, ATapAnswersOnceWithThePlaceOrNothingAndClosesTheSheet) {
    const struct {
        std::string tapped;
        std::optional<std::string> answer;
    } cases[] = {
        {ShareSheet::buttonId("circle"), "circle"},
        {ShareSheet::buttonId("friends"), "friends"},
        {ShareSheet::kCancelId, std::nullopt},
    };
    for (const auto& c : cases) {
        answers.clear();
        present();
        // The sheet is counted only after the queued work has run.
        driver.runUntilIdle();
        ASSERT_EQ(Sheet::shownCount(), 1u);
        EXPECT_TRUE(answers.empty()) << "answered before a tap";
        ASSERT_TRUE(driver.tapById(c.tapped));
        // The result is left unchecked, since the first tap may already have taken the button
        // away.
        driver.tapById(c.tapped);  // a second tap gives no second answer
        driver.runUntilIdle();
        // A cancel pushes an empty optional, so the expected list has one element there too; an
        // empty list would mean no answer came.
        EXPECT_EQ(answers, std::vector<std::optional<std::string>>({c.answer})) << c.tapped;
        EXPECT_EQ(Sheet::shownCount(), 0u);
    }
}

TEST_F(ShareSheetUiTest, TheAppsKeyWindowStaysKeySoWhatItShowsMeanwhileStaysBeneathTheSheet) {
    auto app = std::make_shared<Window>();
    app->makeKeyAndVisible();
    present();
    driver.runUntilIdle();
    ASSERT_EQ(Sheet::shownCount(), 1u);
    EXPECT_TRUE(app->isKey());
    // A view the app puts over its whole key window, as a loading HUD does.
    auto cover = std::make_shared<View>(Rect{{}, Screen::shared().bounds().size});
    ASSERT_NE(Screen::shared().keyWindow(), nullptr);
    // The cover goes to whichever window is key now. Had the sheet taken that role, the cover
    // would lie over its buttons and the tap below would not get through.
    Screen::shared().keyWindow()->addSubview(cover);
    driver.runUntilIdle();
    ASSERT_TRUE(driver.tapById(ShareSheet::buttonId("friends")));
    driver.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::optional<std::string>>({"friends"}));
}

TEST_F(ShareSheetUiTest, TheHookOrTheSettingAnswersWithoutShowingIt) {
    const struct {
        std::optional<std::string> hook;
        std::optional<std::string> setting;
        std::optional<std::string> answer;
    } cases[] = {
        {"friends", std::nullopt, "friends"},      {"cancel", std::nullopt, std::nullopt},
        {"elsewhere", std::nullopt, std::nullopt},  // a place not offered cancels
        {std::nullopt, "circle", "circle"},        {std::nullopt, "cancel", std::nullopt},
        {"friends", "circle", "friends"},  // the hook before the setting
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so a row's setting is gone before the next row sets its
        // own.
        testsupport::ScopedEnvironment setting{ShareSheet::kEnvironmentSetting, c.setting};
        ShareSheet::setAutomaticAnswer(c.hook);
        answers.clear();
        present();
        // Even an answer known beforehand comes later, from the run loop, so a caller of present()
        // can finish its own work first.
        EXPECT_TRUE(answers.empty()) << "answered inside present()";
        driver.runUntilIdle();
        EXPECT_EQ(Sheet::shownCount(), 0u);
        EXPECT_EQ(answers, std::vector<std::optional<std::string>>({c.answer}))
            << c.hook.value_or("-") << " / " << c.setting.value_or("-");
    }
}

}  // namespace
}  // namespace platform::ui
