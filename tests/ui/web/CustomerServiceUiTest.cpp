// The contact page, tapped as a player would: contact rows with and without values, and the
// hidden corner areas.

#include <gtest/gtest.h>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/SDKNavigationController.h"
#include "ui/web/CustomerServiceViewController.h"
#include "ui/web/JSONBrowserViewController.h"

namespace sdk {
namespace {

// Shows the contact screen in a navigation controller with contact values chosen by each test.
// What the screen asks to open is recorded by the delegate, so nothing is really opened.
class CustomerServiceUiTest : public uitest::UiTest {
  protected:
    // Configuration and bridge host are in place before the screen is made, so it finds them
    // whenever it reads them. The new switches replace the whole set, and the final run of the
    // queue lets the window appear.
    void show(std::optional<std::string> contact1, std::optional<std::string> contact2,
              std::optional<std::string> url) {
        FeatureSwitches switches;
        ContactInfo info;
        info.contact1 = std::move(contact1);
        info.contact2 = std::move(contact2);
        info.url = std::move(url);
        switches.contactInfo = info;
        SDKConfig::shared().setFeatureSwitches(switches);
        WebBridgeHost::install(host);
        screen = std::make_shared<CustomerServiceViewController>();
        screen->setDelegate(delegate);
        navigation = std::make_shared<SDKNavigationController>(screen);
        UIManager::shared().showViewController(navigation);
        driver.runUntilIdle();
    }
    // The configuration is shared, so the contact values are replaced by default switches for
    // whatever runs next.
    ~CustomerServiceUiTest() override { SDKConfig::shared().setFeatureSwitches({}); }

    // Taps the area `times` times in a row without moving the clock between taps, so that they can
    // count as one series. If the area is not found, the assertion leaves only this helper and the
    // calling test goes on.
    void tapArea(const char* id, int times) {
        auto* area = driver.find(id);
        ASSERT_TRUE(area);
        for (int i = 0; i < times; ++i) {
            driver.tap(*area);
        }
        driver.runUntilIdle();
    }

    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<webtest::RecordingScreenDelegate> delegate =
        std::make_shared<webtest::RecordingScreenDelegate>();
    std::shared_ptr<CustomerServiceViewController> screen;
    std::shared_ptr<SDKNavigationController> navigation;
};

TEST_F(CustomerServiceUiTest, RowsOpenTheirContactOrSayItIsMissing) {
    const UIStyleConfig& style = ThemeFactory::style();
    const UITexts& texts = ThemeFactory::texts();
    // The second contact is present but empty, and the screen has to treat that as missing.
    show("help@example.org", "", "https://support.example/");
    driver.tapById(CustomerServiceViewController::kRow1Id);
    driver.tapById(CustomerServiceViewController::kRow3Id);
    // The first row puts its contact into a configured URL format, while the third opens its
    // address as it stands. The list is in the order of the taps.
    EXPECT_EQ(
        delegate->actions,
        (std::vector<std::string>{"open " + ConfigFormat::format(entryText(style.contactURLFormat1),
                                                                 {"help@example.org"}),
                                  "open https://support.example/"}));
    driver.tapById(CustomerServiceViewController::kRow2Id);
    driver.runUntilIdle();
    // Still two: the second row showed a message and opened nothing.
    EXPECT_EQ(delegate->actions.size(), 2u);
    EXPECT_TRUE(uitest::shownLabel(entryText(texts.contactRow2MissingToast)));
    EXPECT_TRUE(uitest::shownLabel(
        ConfigFormat::format(entryText(style.sdkVersionLabelFormat), {"3.2.1"})));
}

TEST_F(CustomerServiceUiTest, TheInformationPageNeedsTheFullTapCount) {
    show(std::nullopt, std::nullopt, std::nullopt);
    const int taps = static_cast<int>(ThemeFactory::style().logViewerTapCount);
    // With a count of 1, `taps - 1` would be no taps at all, and the checks below would pass
    // without testing anything.
    ASSERT_GT(taps, 1);
    tapArea(CustomerServiceViewController::kInfoAreaId, taps - 1);
    tapArea(CustomerServiceViewController::kLogAreaId, taps - 1);
    // One page in the stack means nothing was pushed, and the next check means nothing was
    // presented; both ways of opening a page are covered.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(screen->presentedViewController());

    // Separates the new series from the taps above. Without the wait, the first new tap could
    // complete the old count.
    driver.advance(std::chrono::seconds(2));
    tapArea(CustomerServiceViewController::kInfoAreaId, taps);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto* browser =
        dynamic_cast<JSONBrowserViewController*>(navigation->viewControllers().back().get());
    ASSERT_TRUE(browser);
    const UIStyleConfig& style = ThemeFactory::style();
    // No init answer yet: its extra information is left out.
    EXPECT_EQ(browser->tableView().numberOfRows(0), 5);
    // The label can be found only once the page has moved in and its table has laid out its rows.
    driver.advance(std::chrono::milliseconds(500));
    platform::ui::Screen::shared().layoutIfNeeded();
    EXPECT_TRUE(uitest::shownLabel(entryText(style.deviceInfoSectionTitle)));
}

}  // namespace
}  // namespace sdk
