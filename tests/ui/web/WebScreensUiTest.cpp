// The web screens with a fake engine: what reaches the bridge, the token header, dialogs,
// new windows, and where the pages sit on each device.

#include <gtest/gtest.h>

#include "core/interfaces/ScreenPresenter.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/ScreenRouter.h"
#include "ui/web/FullScreenWebViewController.h"
#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebPageViewController.h"
#include "ui/web/WebScreens.h"
#include "ui/web/WebViewHost.h"

namespace sdk {
namespace {

using platform::FakeWebView;
using platform::NavigationAction;
using platform::NavigationDecision;
using platform::ui::DeviceProfile;
using platform::ui::Orientation;
using platform::ui::Size;
using webtest::kTrustedOrigin;

// The type and the two flags are the same for each link the tests build, so a different answer
// comes from the URL or from the page it is clicked on.
NavigationAction link(const std::string& url) {
    return {url, platform::NavigationType::linkClicked, true, true};
}

// The dialog carries "x" as its last field. The prompt test expects the configured text as the
// answer, not this one.
platform::ScriptDialog dialog(platform::ScriptDialogType type, const std::string& message) {
    return {type, message, "x"};
}

// Opens screens through the real router while the page, the bridge's host, the delegate and the
// session are fakes. The members are built before the constructor body runs, so the maker of fake
// web views is in place before a screen can ask for one.
class WebScreensUiTest : public uitest::UiTest {
  protected:
    // The screen types are registered first because open() goes through ScreenRouter by type. The
    // data source supplies the token that ends up in the request header.
    WebScreensUiTest() {
        WebScreens::registerScreens();
        WebBridgeHost::install(host);
        ThemeFactory::setDataSource(session);
    }
    // Windows are closed and the loop drained here, in the destructor body, while the fake view
    // maker and the delegate still exist; the members go only after it. Clearing the data source
    // keeps this session from reaching the next test.
    ~WebScreensUiTest() override {
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
        ThemeFactory::setDataSource(nullptr);
    }

    // Shows the screen and drains the loop, so the page has had its first load by the time this
    // returns. The reference is to the view made last and is good only while that screen is open.
    FakeWebView& open(ScreenType type, ScreenParameter parameter) {
        ScreenRouter::showScreenWithType(type, std::move(parameter), delegate);
        driver.runUntilIdle();
        EXPECT_TRUE(views.last());
        return *views.last();
    }

    // Answers the value of the token header, or an empty text if the request has none, so
    // comparing with "" checks that no token was sent.
    std::string header(const platform::LoadRequest& request) const {
        for (const auto& [name, value] : request.headers) {
            if (name == entryText(ThemeFactory::style().tokenHeaderName)) {
                return value;
            }
        }
        return "";
    }

    const UIStyleConfig& style = ThemeFactory::style();
    // The prefix is read from the string table, as the handler names are from the style, so the
    // expected values follow the configuration.
    const std::string scheme = entryText(SDKConfig::shared().strings().sdkSchemePrefix);
    webtest::FakeWebViews views;
    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<webtest::RecordingScreenDelegate> delegate =
        std::make_shared<webtest::RecordingScreenDelegate>();
    std::shared_ptr<webtest::TokenSource> session = std::make_shared<webtest::TokenSource>();
};

// Covers the three ways a trusted page's input is sorted: an SDK link is cancelled and becomes an
// action, a script message becomes an action, and an ordinary link is allowed and leaves no
// record.
TEST_F(WebScreensUiTest, ATrustedPageGetsTheTokenAndIsHeardByTheBridge) {
    FakeWebView& page = open(ScreenType::fullScreenWeb, kTrustedOrigin + "/portal");
    ASSERT_EQ(page.loads().size(), 1u);
    EXPECT_EQ(header(page.loads()[0]), "tok-1");
    EXPECT_TRUE(page.loads()[0].ignoreCache);
    EXPECT_TRUE(page.settings().javaScriptCanOpenWindows);
    ASSERT_EQ(page.userScripts().size(), 1u);
    EXPECT_EQ(page.userScripts()[0].source, entryText(style.injectedUserScript));

    EXPECT_EQ(page.navigate(link(scheme + "://close?all=1")), NavigationDecision::cancel);
    // A link without a host sends an empty action; the bridge ignores it.
    EXPECT_EQ(page.navigate(link(scheme + ":nothing")), NavigationDecision::cancel);
    EXPECT_TRUE(page.postMessage(entryText(style.primaryScriptHandlerName), "vip"));
    EXPECT_TRUE(page.postMessage(entryText(style.secondaryScriptHandlerName),
                                 nlohmann::json{{"price", "1"}}));
    EXPECT_EQ(page.navigate(link("https://elsewhere.example/page")), NavigationDecision::allow);
    // The link's host is the action and the whole link its parameter, dumped as JSON with its
    // quotes. A link without a host therefore gives an entry that starts with a space. For a
    // message the handler's name is the action and its body the parameter.
    EXPECT_EQ(delegate->actions,
              (std::vector<std::string>{
                  "close \"" + scheme + "://close?all=1\"", " \"" + scheme + ":nothing\"",
                  entryText(style.primaryScriptHandlerName) + " \"vip\"",
                  entryText(style.secondaryScriptHandlerName) + " {\"price\":\"1\"}"}));
}

// The origin decides both halves of trust: whether the first request carries the token and whether
// the page's actions reach the delegate.
TEST_F(WebScreensUiTest, APageFromAnotherOriginGetsNoTokenAndIsNotHeard) {
    FakeWebView& page = open(ScreenType::webPage, std::string("https://elsewhere.example/"));
    ASSERT_EQ(page.loads().size(), 1u);
    EXPECT_EQ(header(page.loads()[0]), "");
    // The handler exists on a foreign page too, so posting succeeds. What shows the refusal is the
    // delegate's empty list, not this result.
    EXPECT_TRUE(page.postMessage(entryText(style.primaryScriptHandlerName), "vip"));
    // An SDK link is cancelled whatever the origin, since it is not an address to load; here the
    // action is dropped as well.
    EXPECT_EQ(page.navigate(link(scheme + "://logout")), NavigationDecision::cancel);
    EXPECT_TRUE(delegate->actions.empty());

    // A trusted page that went elsewhere loses the bridge too.
    FakeWebView& portal = open(ScreenType::webPage, kTrustedOrigin + "/portal");
    // The page moves without a new screen being opened. The next message is refused, so trust has
    // to be judged by the address the page has now and not by the one it was opened with.
    portal.changeUrl("https://elsewhere.example/phish");
    portal.postMessage(entryText(style.primaryScriptHandlerName), "vip");
    EXPECT_TRUE(delegate->actions.empty());
}

// A request for a new window must not make a second web view. An ordinary link becomes another
// load in the same view, while an SDK link goes to the delegate and loads nothing.
TEST_F(WebScreensUiTest, ANewWindowLoadsInPlaceAndLoadedPagesRunTheConfiguredScripts) {
    FakeWebView& page = open(ScreenType::webPage, kTrustedOrigin + "/portal");
    page.requestNewWindow(link(kTrustedOrigin + "/second"));
    page.requestNewWindow(link(scheme + "://close"));
    // One view made and two loads: the portal and /second. The close link accounts for neither.
    ASSERT_EQ(views.made.size(), 1u);
    ASSERT_EQ(page.loads().size(), 2u);
    EXPECT_EQ(page.loads()[1].url, kTrustedOrigin + "/second");
    EXPECT_EQ(delegate->actions, (std::vector<std::string>{"close \"" + scheme + "://close\""}));

    // The scripts run when loading finishes, and the comparison fixes their order as well as their
    // text.
    page.finishLoading();
    EXPECT_EQ(page.evaluatedScripts(),
              (std::vector<std::string>{entryText(style.pageLoadScript1),
                                        entryText(style.pageLoadScript2),
                                        entryText(style.pageLoadScript3)}));
}

// The page's script is blocked on a dialog until it is answered, so each kind is checked for when
// its answer comes: confirm and prompt before showDialog returns, alert only after the tap.
TEST_F(WebScreensUiTest, ConfirmAndPromptAnswerAtOnceAndAnAlertWaitsForItsButton) {
    FakeWebView& page = open(ScreenType::webPage, kTrustedOrigin + "/portal");
    const auto confirm = page.showDialog(dialog(platform::ScriptDialogType::confirm, "Sure?"));
    EXPECT_TRUE(confirm->answered && confirm->accepted);
    const auto prompt = page.showDialog(dialog(platform::ScriptDialogType::prompt, "Name?"));
    EXPECT_TRUE(prompt->answered);
    EXPECT_EQ(prompt->text, entryText(style.jsPromptDefaultText));

    const auto alert = page.showDialog(dialog(platform::ScriptDialogType::alert, "Saved"));
    // 300 ms outlasts the 0.25 s fade of AlertView, so the button is fully shown. That the alert
    // is still unanswered afterwards shows that time alone does not answer it.
    driver.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(alert->answered);
    ASSERT_TRUE(uitest::shownLabel("Saved"));
    const auto* ok = webtest::shownButton(entryText(ThemeFactory::texts().okButtonTitle));
    ASSERT_TRUE(ok);
    driver.tap(*ok);
    // The second wait covers the fade-out, since AlertView runs its completion at the end of that
    // fade and not at the tap.
    driver.advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(alert->answered);
}

// The close button is absent at first and appears after the failure, so a page that cannot offer
// its own way out does not trap the user.
TEST_F(WebScreensUiTest, APageThatFailsToLoadCanStillBeClosed) {
    FakeWebView& page = open(ScreenType::webPage, kTrustedOrigin + "/missing");
    EXPECT_FALSE(webtest::shownButton(entryText(style.closeButtonTitle)));
    page.failLoading({kTrustedOrigin + "/missing", {"test", 1, "refused"}, true});
    driver.runUntilIdle();
    EXPECT_TRUE(webtest::shownButton(entryText(style.closeButtonTitle)));
}

// Checks pageSize on its own, without opening a screen, against a fixed 390 by 844 screen.
TEST_F(WebScreensUiTest, PanelPagesTakeTheirSizeCappedByTheScreen) {
    const Size screen{390, 844};
    // Nests the two lengths under the size key, as the page options carry them; width and height
    // are JSON values, so whole numbers and fractions both fit.
    const auto sized = [&](nlohmann::json width, nlohmann::json height) {
        return nlohmann::json{{entryText(style.webPageSizeKey),
                               {{entryText(style.webPageWidthKey), width},
                                {entryText(style.webPageHeightKey), height}}}};
    };
    struct Case {
        nlohmann::json options;
        Size size;
    };
    // A zero length means the screen's: 0 by 400 gives 390 by 400. A length beyond the screen is
    // cut to it, so 1000 becomes 390. A size that is not an object, or is missing, gives the whole
    // screen. The last case uses object() because empty braces would make a JSON null.
    const std::vector<Case> cases{
        {sized(300, 400), {300, 400}},
        {sized(0, 400), {390, 400}},
        {sized(1000, 0), {390, 844}},
        {sized(3.4e38, 3.4e38), {390, 844}},
        {{{entryText(style.webPageSizeKey), "big"}}, {390, 844}},
        {nlohmann::json::object(), {390, 844}},
    };
    for (const Case& c : cases) {
        // Puts the options in the failure message, since the cases share one expectation line.
        SCOPED_TRACE(c.options.dump());
        EXPECT_EQ(WebPageViewController::pageSize(c.options, screen), c.size);
    }
}

// Checks panelSize with a panel length of 375 and the notch passed separately from the device
// profile.
TEST_F(WebScreensUiTest, TheFullScreenPanelTakesItsSideByDeviceAndOrientation) {
    struct Case {
        DeviceProfile device;
        bool notch;
        Size size;
    };
    const DeviceProfile phone = DeviceProfile::notchedPhone();
    const DeviceProfile classic = DeviceProfile::classicPhone();
    const DeviceProfile pad = DeviceProfile::pad();
    // In portrait a phone's panel spans the width and the length is its height, with the bottom
    // safe area added on a notched phone. In landscape the length becomes the width and the panel
    // spans the height; landscapeRight adds the left safe area, while landscapeLeft comes to 380.
    // A pad gets a square of 375 either way.
    const std::vector<Case> cases{
        {phone, true, {390, 375 + phone.portraitSafeArea.bottom}},
        {classic, false, {classic.portraitSize.width, 375}},
        {phone.withOrientation(Orientation::landscapeRight),
         true,
         {phone.landscapeSafeArea.left + 375, 390}},
        {phone.withOrientation(Orientation::landscapeLeft), true, {380, 390}},
        {classic.withOrientation(Orientation::landscapeLeft),
         false,
         {375, classic.portraitSize.width}},
        {pad, false, {375, 375}},
        {pad.withOrientation(Orientation::landscapeLeft), false, {375, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        EXPECT_EQ(FullScreenWebViewController::panelSize(c.device, 375, c.notch), c.size);
    }
}

// The page is as wide as the screen and as tall as the panel length, which leaves the strip above
// it as the outside.
TEST_F(WebScreensUiTest, TheFullScreenPageSitsAtTheBottomEdgeAndSlidesAwayOnATouchOutside) {
    open(ScreenType::fullScreenWeb, kTrustedOrigin + "/portal");
    auto* window = UIManager::shared().topWindow();
    ASSERT_TRUE(window);
    const double length = ThemeFactory::fullScreenWebPanelLength();
    const auto screen = platform::ui::Screen::shared().bounds();
    const FakeWebView& page = *views.last();
    // Frames are read straight after this, so pending layout has to be done first.
    platform::ui::Screen::shared().layoutIfNeeded();
    EXPECT_DOUBLE_EQ(page.frame().height, length);
    EXPECT_DOUBLE_EQ(page.frame().width, screen.width());
    const std::size_t windows = UIManager::shared().windowCount();
    // A point near the top at mid-width lies above the panel. The window count is taken before the
    // tap and must drop by exactly one once the slide has ended.
    driver.tap({screen.midX(), 100});
    driver.advance(std::chrono::milliseconds(400));
    driver.runUntilIdle();
    EXPECT_EQ(UIManager::shared().windowCount(), windows - 1);
}

// Follows a tap from screen coordinates through the panel to the page and checks that it arrives
// in the page's own coordinates.
TEST_F(WebScreensUiTest, ATapOnThePageReachesItAsAClickThereAndClosesNothing) {
    // The full-screen panel closes on a touch of its own view; one on the page is the page's.
    FakeWebView& page = open(ScreenType::fullScreenWeb, kTrustedOrigin + "/portal");
    // The elements are set before loading finishes, because the host view is expected to list them
    // once the page has loaded and the loop has run.
    page.setElements({{"Change password", 16, 40, 120, 24}, {"Close", 16, 80, 50, 24}});
    page.finishLoading();
    driver.runUntilIdle();
    // This local is the view around the page and hides the fixture's bridge host of the same name;
    // the local link below likewise hides the helper function.
    WebViewHost* host = uitest::firstViewOf<WebViewHost>(*UIManager::shared().topWindow());
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->elements().size(), 2u);
    EXPECT_EQ(host->elements()[0].name, "Change password");
    EXPECT_EQ(host->elements()[0].frame, (platform::ui::Rect{16, 40, 120, 24}));

    const platform::ui::Rect link = host->elements()[0].frame;
    // The driver taps in screen coordinates, so the centre goes from the host view to the window
    // and then to the screen. The frame 16, 40, 120, 24 has its centre at 76, 52, and the click
    // must come back as that point.
    const platform::ui::Point inWindow = host->convertPointTo(link.center(), nullptr);
    driver.tap(UIManager::shared().topWindow()->convertToScreen(inWindow));
    // A second is ample for a closing slide to finish, so a window count of one afterwards means
    // that none was started.
    driver.advance(std::chrono::seconds(1));
    ASSERT_EQ(page.clicks().size(), 1u);
    EXPECT_DOUBLE_EQ(page.clicks()[0].first, link.center().x);
    EXPECT_DOUBLE_EQ(page.clicks()[0].second, link.center().y);
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
}

// Records the parameter of each screen the bridge opens.
struct ParameterRecorder : ScreenPresenter {
    // Keeps the parameter and shows nothing, so a bridge action can be followed without a second
    // screen covering the page.
    void showScreen(ScreenType, ScreenParameter parameter,
                    std::weak_ptr<PanelScreenDelegate>) override {
        shown.push_back(std::move(parameter));
    }
    void showScreenInDetachedWindow(ScreenType, ScreenParameter,
                                    std::weak_ptr<PanelScreenDelegate>) override {}
    void closeTopScreen() override {}
    void closeAllScreens() override {}
    // Completes at once, as there are no windows here to wait for.
    void closeAllWindows(std::function<void()> completion) override { completion(); }
    std::vector<ScreenParameter> shown;
};

// A screen the bridge opens gets a parameter that leads back to the page, through which a success
// there reloads it. The parameters outlive the page here, so they must not keep it alive or touch
// it once it is gone.
TEST_F(WebScreensUiTest, AScreenAPageOpenedReloadsThatPageOnlyWhileItIsShown) {
    auto screens = std::make_shared<ParameterRecorder>();
    ScreenPresenter::install(screens);
    // The page itself opens through ScreenRouter and not through the recorder, so the recorder
    // ends up with just the two screens asked for below.
    FakeWebView& page = open(ScreenType::webPage, kTrustedOrigin + "/portal");
    WebBridgeActionHandler bridge;
    const CoreStringTable& strings = SDKConfig::shared().strings();
    // Two actions that open a screen are handed straight to the bridge as the page's links would
    // be, giving one recorded parameter each and so two reloads.
    for (const auto* action : {&strings.jsActionChangePassword, &strings.jsActionBindPhone}) {
        bridge.handle(&page, entryText(*action), scheme + "://" + entryText(*action),
                      WebBridgeSource::page);
    }
    ASSERT_EQ(screens->shown.size(), 2u);
    for (const ScreenParameter& parameter : screens->shown) {
        reloadOpeningPage(parameter);
    }
    EXPECT_EQ(page.reloadCount(), 2);
    // The page's screen closes; its view goes with it, and a late success reloads nothing.
    UIManager::shared().closeAllWindows();
    driver.runUntilIdle();
    ASSERT_EQ(UIManager::shared().windowCount(), 0u);
    // The page reference is dangling from the closing on, so reloadCount() cannot be read again;
    // the check is that these calls pass without reaching the dead view.
    for (const ScreenParameter& parameter : screens->shown) {
        reloadOpeningPage(parameter);
    }
    // The presenter is shared by the whole process, so the recorder is taken out again before the
    // next test.
    ScreenPresenter::install({});
}

}  // namespace
}  // namespace sdk
