// The bridge's dispatch table with a fake page, a recording core and recording screens;
// confirmations and toasts on the headless screen.

#include <gtest/gtest.h>

#include "core/interfaces/ScreenPresenter.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/ScopedContainer.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/ScreenRouter.h"
#include "ui/web/PageCallback.h"
#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebScreens.h"

namespace sdk {
namespace {

using nlohmann::json;
using Action = WebBridgeActionHandler::Action;

// Calls WebBridgeActionHandler::handle() with action names and parameters and compares the effects
// seen outside it. The recording screens and the bridge host write to one journal, owned by the
// host, so an expected list fixes the order of screen and host calls together. Scripts sent back
// to the page are read from the fake web view instead. Tests that run several cases empty the
// journal before each one. Where an action asks for confirmation, the test finds the button on the
// headless screen and taps it.
struct RecordingScreens : ScreenPresenter {
    void showScreen(ScreenType type, ScreenParameter parameter,
                    std::weak_ptr<PanelScreenDelegate>) override {
        // The parameter becomes the tail of the journal line: a string as it is, JSON as its dump,
        // and a value sent by a page with " from the page" after it. For screen 2 and the array of
        // false and "" from a page, the line is: screen 2 [false,""] from the page. Other kinds of
        // parameter add nothing.
        std::string text;
        if (const auto* url = std::get_if<std::string>(&parameter)) {
            text = " " + *url;
        } else if (const auto* value = std::get_if<json>(&parameter)) {
            text = " " + value->dump();
        } else if (const auto* page = std::get_if<FromWebPage>(&parameter)) {
            // A null value drops out but the suffix stays, which gives "screen 5 from the page".
            text = (page->value.is_null() ? "" : " " + page->value.dump()) + " from the page";
        }
        journal.push_back("screen " + std::to_string(screenTypeNumber(type)) + text);
    }
    void showScreenInDetachedWindow(ScreenType, ScreenParameter,
                                    std::weak_ptr<PanelScreenDelegate>) override {}
    void closeTopScreen() override { journal.push_back("close top"); }
    void closeAllScreens() override { journal.push_back("close all"); }
    // Calls the completion at once, so a caller that waits for the windows to close goes on within
    // the same call. An empty completion would throw std::bad_function_call.
    void closeAllWindows(std::function<void()> completion) override { completion(); }

    // A reference, not a copy: the owner of the vector has to outlive this object.
    std::vector<std::string>& journal;
    explicit RecordingScreens(std::vector<std::string>& journal) : journal(journal) {}
};

// One handler and one page serve a whole test, so scripts add up in page from one run() to the
// next.
class WebBridgeActionHandlerUiTest : public uitest::UiTest {
  protected:
    WebBridgeActionHandlerUiTest() {
        WebBridgeHost::install(host);
        ScreenPresenter::install(screens);
    }

    // Passes the fixture's page, or null for a call that has no page behind it, and then lets the
    // driver finish queued work so that the checks see the final state.
    void run(const std::string& action, const json& parameters, bool withPage = true,
             WebBridgeSource source = WebBridgeSource::page) {
        bridge.handle(withPage ? &page : nullptr, action, parameters, source);
        driver.runUntilIdle();
    }

    // The rest is appended unescaped, so the caller writes the question mark and any percent
    // escapes.
    std::string link(const std::string& action, const std::string& rest = "") const {
        return scheme + "://" + action + rest;
    }

    // Expected scripts are built with PageCallback itself, so a comparison shows which format and
    // value were sent. The escaping is checked separately, in the test with hostile values.
    std::string callback(const std::optional<std::string>& format, const json& value) const {
        return PageCallback::script(format, value);
    }

    // Members are initialised in the order of declaration: scheme is read from strings, and
    // screens takes host->journal, so each has to stay after the one it reads.
    const CoreStringTable& strings = SDKConfig::shared().strings();
    const std::string scheme = entryText(strings.sdkSchemePrefix);
    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>(host->journal);
    WebBridgeActionHandler bridge;
    platform::FakeWebView page;
};

// Working calls stand next to near misses. pay runs for text that holds a JSON object, but not for
// an array, cut-off text or an object passed already parsed. facebook_share shares a link or an
// image depending on whether the query has url or image_url. An unknown name runs nothing.
TEST_F(WebBridgeActionHandlerUiTest, EachActionRunsWhatItsNameSays) {
    host->user = {{"id", "42"}, {"name", "player"}};
    const std::string portal = webtest::kTrustedOrigin + "/portal";
    // Both lists are complete, so an empty one asserts that nothing happened there. withPage set
    // to false passes a null page.
    struct Case {
        std::string action;
        json parameters;
        bool withPage;
        std::vector<std::string> journal;
        std::vector<std::string> scripts;
    };
    // change_password shows its screen with or without a page, but get_user_info and get_token
    // have nobody to answer without one and do nothing. open_link and open_page undo the percent
    // escapes in their url, while open_web_page keeps them: "x%20y" arrives as "x%20y".
    // open_web_page also closes all screens before it looks at the address, so a javascript:
    // address leaves "close all" alone in the journal, and text that is no link does not even
    // close anything.
    const std::vector<Case> cases{
        {"change_password", link("change_password"), true, {"screen 5 from the page"}, {}},
        {"change_password", link("change_password"), false, {"screen 5"}, {}},
        {"bind_phone", link("bind_phone"), true, {"screen 2 [false,\"\"] from the page"}, {}},
        {"bind_phone", link("bind_phone"), false, {"screen 2 [false,\"\"]"}, {}},
        {"logout", link("logout"), false, {"logout"}, {}},
        {"open_link",
         link("open_link", "?url=https%3A%2F%2Fa.example%2F"),
         false,
         {"open link https://a.example/"},
         {}},
        {"open_link", link("open_link"), false, {}, {}},
        {"open_link", json{{"url", "https://a.example/"}}, false, {}, {}},
        {"open_web_page",
         link("open_web_page", "?url=https://b.example/x%20y"),
         false,
         {"close all", "screen 3 https://b.example/x%20y"},
         {}},
        // Exactly four characters: the portal, not an empty page.
        {"open_web_page",
         link("open_web_page", "?url="),
         false,
         {"close all", "screen 3 " + portal},
         {}},
        {"open_web_page",
         link("open_web_page", "?abcd"),
         false,
         {"close all", "screen 3 " + portal},
         {}},
        {"open_web_page", link("open_web_page"), false, {"close all", "screen 3 " + portal}, {}},
        {"open_web_page",
         link("open_web_page", "?url=javascript:alert(1)"),
         false,
         {"close all"},
         {}},
        {"open_web_page", "not a link", false, {}, {}},
        {"close_all", link("close_all"), false, {"close all"}, {}},
        {"clean_pending_purchases",
         link("clean_pending_purchases"),
         false,
         {"clean and logout"},
         {}},
        {"get_user_info",
         "",
         true,
         {},
         {callback(strings.jsUserInfoCallbackFormat,
                   {{"app_id", "1001"},
                    {"sdk_version", "3.2.1"},
                    {"user", {{"id", "42"}, {"name", "player"}}}})}},
        {"get_user_info", "", false, {}, {}},
        {"get_portal_url", "", true, {}, {callback(strings.jsPortalURLCallbackFormat, portal)}},
        {"get_token", "", true, {}, {callback(strings.jsTokenCallbackFormat, "tok-1")}},
        {"get_token", "", false, {}, {}},
        {"open_page",
         link("open_page", "?mode=popup&url=https%3A%2F%2Fc.example%2F"),
         false,
         {"screen 6 {\"mode\":\"popup\",\"url\":\"https://c.example/\"}"},
         {}},
        {"open_page", link("open_page", "?mode=inline"), false, {"close top"}, {}},
        {"open_page", link("open_page"), false, {}, {}},
        {"close", link("close"), false, {"close top"}, {}},
        {"dismiss", link("dismiss"), false, {"close top"}, {}},
        {"show_link_page", "vip", true, {"link page vip"}, {}},
        {"pay", "{\"price\":\"1\"}", true, {"pay {\"price\":\"1\"}"}, {}},
        {"pay", "[[1],[2]]", true, {}, {}},
        {"pay", json{{"price", "1"}}, true, {}, {}},
        {"pay", "{\"price\":", true, {}, {}},
        {"facebook_share",
         link("facebook_share", "?url=https://s.example/"),
         false,
         {"share link https://s.example/"},
         {}},
        {"facebook_share",
         link("facebook_share", "?image_url=https://s.example/i.png"),
         false,
         {"share image https://s.example/i.png"},
         {}},
        {"facebook_share", link("facebook_share", "?other=1"), false, {}, {}},
        {"open_facebook_page", "", false, {"facebook page"}, {}},
        {"facebook_friend_finder", "", false, {"friend finder"}, {}},
        {"", link(""), true, {}, {}},
        {"no_such_action", link("no_such_action"), true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + " " + c.parameters.dump());
        // Both records start afresh for each case: the journal is emptied and a new page is made,
        // because the fixture's page would keep the scripts of earlier cases.
        host->journal.clear();
        platform::FakeWebView fresh;
        bridge.handle(c.withPage ? &fresh : nullptr, c.action, c.parameters, WebBridgeSource::page);
        driver.runUntilIdle();
        EXPECT_EQ(host->journal, c.journal);
        EXPECT_EQ(fresh.evaluatedScripts(), c.scripts);
    }
}

TEST_F(WebBridgeActionHandlerUiTest, TheFirstEqualNameWinsAndAnEmptyNameRunsNothing) {
    // strings refers to the shared table, so the names are changed in a copy.
    CoreStringTable names = strings;
    // dismiss now carries the name of close, and logout that of changePassword. Looking up the two
    // shared names has to give close and changePassword.
    names.jsActionDismiss = names.jsActionClose;
    names.jsActionLogout = names.jsActionChangePassword;
    EXPECT_EQ(WebBridgeActionHandler::actionNamed(entryText(names.jsActionClose), names),
              Action::close);
    EXPECT_EQ(WebBridgeActionHandler::actionNamed(entryText(names.jsActionChangePassword), names),
              Action::changePassword);
    // Blanks do not count as a name: the lookup gives std::nullopt, as it does for an empty one.
    EXPECT_EQ(WebBridgeActionHandler::actionNamed("  ", names), std::nullopt);
    EXPECT_EQ(WebBridgeActionHandler::actionNamed("", names), std::nullopt);
    // The two script handlers are two of the actions.
    const UIStyleConfig& style = ThemeFactory::style();
    // These lookups use the shared table again, not the altered copy.
    EXPECT_EQ(
        WebBridgeActionHandler::actionNamed(entryText(style.primaryScriptHandlerName), strings),
        Action::showLinkPage);
    EXPECT_EQ(
        WebBridgeActionHandler::actionNamed(entryText(style.secondaryScriptHandlerName), strings),
        Action::pay);
}

TEST_F(WebBridgeActionHandlerUiTest, AURLFromOutsideTheAppRunsOnlyHarmlessActions) {
    // Each of these calls passes a page, so a refusal comes from the source being outside and not
    // from a missing page.
    for (const char* action :
         {"clean_pending_purchases", "delete_account", "request_account_deletion", "pay",
          "get_token", "get_user_info", "open_link"}) {
        SCOPED_TRACE(action);
        host->journal.clear();
        // open_link gets an escaped link in the app's own scheme, which would lead to
        // clean_pending_purchases at one remove if it were opened. The others get the body that
        // pay accepts when it comes from a page.
        const std::string parameters =
            std::string(action) == "open_link"
                ? link("open_link", "?url=" + scheme + "%3A%2F%2Fclean_pending_purchases")
                : "{\"price\":\"1\"}";
        run(action, parameters, true, WebBridgeSource::outside);
        EXPECT_TRUE(host->journal.empty());
        EXPECT_TRUE(page.evaluatedScripts().empty());
        // The deletion actions ask before they write to the journal, so an empty journal alone
        // would not show that they were refused. The question must not be on the screen either.
        EXPECT_FALSE(uitest::shownLabel(
            entryText(SDKConfig::shared().dialogTexts().deleteAccountAlertMessage)));
    }
    // close and logout still run from outside, even without a page. The loop left the journal
    // empty, so it holds just these two, in the order of the calls.
    run("close", link("close"), false, WebBridgeSource::outside);
    run("logout", link("logout"), false, WebBridgeSource::outside);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"close top", "logout"}));
}

TEST_F(WebBridgeActionHandlerUiTest, DeletingTheAccountAsksFirstAndOnlyOKGoesOn) {
    const DialogTexts& texts = SDKConfig::shared().dialogTexts();
    // serverError is the answer the host is set to give to a deletion. shown is the text expected
    // afterwards, and is left unset where none is checked.
    struct Case {
        std::string action;
        std::string button;
        std::optional<platform::Error> serverError;
        std::vector<std::string> journal;
        std::optional<std::string> shown;
    };
    // OK on delete_account only logs out, while OK on request_account_deletion asks the host to
    // delete and logs out if that worked. With the error 7, "gone", the journal stops at "delete
    // account" and the error format is filled with "gone" and 7, in that order. Cancel leaves the
    // journal empty for both.
    const std::vector<Case> cases{
        {"delete_account", entryText(texts.okButtonTitle), std::nullopt, {"logout"}, {}},
        {"delete_account", entryText(texts.cancelButtonTitle), std::nullopt, {}, {}},
        {"request_account_deletion", entryText(texts.cancelButtonTitle), std::nullopt, {}, {}},
        {"request_account_deletion",
         entryText(texts.okButtonTitle),
         std::nullopt,
         {"delete account", "logout"},
         entryText(texts.accountDeletedToast)},
        {"request_account_deletion",
         entryText(texts.okButtonTitle),
         platform::Error{"server", 7, "gone"},
         {"delete account"},
         ConfigFormat::format(entryText(strings.errorMessageFormat), {"gone", 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + " " + c.button);
        host->journal.clear();
        host->deletionError = c.serverError;
        run(c.action, link(c.action), false);
        driver.advance(std::chrono::milliseconds(300));
        ASSERT_TRUE(uitest::shownLabel(entryText(texts.deleteAccountAlertMessage)));
        // Checked before the tap: nothing may have happened while the question is still open.
        EXPECT_TRUE(host->journal.empty());
        const auto* button = webtest::shownButton(c.button);
        ASSERT_TRUE(button);
        driver.tap(*button);
        driver.advance(std::chrono::milliseconds(300));
        EXPECT_EQ(host->journal, c.journal);
        if (c.shown) {
            EXPECT_TRUE(uitest::shownLabel(*c.shown));
        }
        // The next case looks for the same question and the same button titles, so the windows of
        // this one are closed and time is moved on first. Otherwise a leftover could be found in
        // place of its own.
        UIManager::shared().closeAllWindows();
        driver.advance(std::chrono::seconds(3));
    }
}

TEST_F(WebBridgeActionHandlerUiTest, HostileValuesReachThePageOnlyAsLiterals) {
    // The text tries to end a string in either kind of quotes and to close the script element. Its
    // last two bytes can never occur in valid UTF-8.
    const std::string name = "\"');</script><script>alert(1)</script>\xff\xfe";
    host->user = {{"name", name}};
    // U+2028 may stand unescaped in a JSON string, but older JavaScript engines take it for a line
    // end, which breaks a string literal.
    host->sessionToken = "a'b\"c\\d\u2028e";
    run("get_user_info", "");
    run("get_token", "");
    ASSERT_EQ(page.evaluatedScripts().size(), 2u);
    for (const std::string& script : page.evaluatedScripts()) {
        SCOPED_TRACE(script);
        EXPECT_EQ(script.find("</script>"), std::string::npos);
        EXPECT_EQ(script.find('\''), std::string::npos);
        // With every byte below 0x80, characters outside ASCII can only have been sent as escapes.
        // The loop variable is unsigned because a plain char may be signed, and bytes from 0x80 up
        // would then be negative and pass.
        for (unsigned char c : script) {
            EXPECT_LT(c, 0x80);
        }
    }
    // The literal reads back as the value, with the broken bytes replaced.
    const std::string literal = PageCallback::literal(host->sessionToken.value());
    EXPECT_EQ(json::parse(literal), *host->sessionToken);
    // The 38 characters before the broken bytes must survive unchanged: 4 of quotes and
    // punctuation, 9 for the closing tag, 8 for the opening one, 8 for the call and 9 for the last
    // tag.
    EXPECT_EQ(json::parse(PageCallback::literal(name)).get<std::string>().substr(0, 38),
              name.substr(0, 38));

    // A body of 1 MiB, an array of arrays and invalid UTF-8 run nothing.
    host->journal.clear();
    run("show_link_page", std::string(1 << 20, 'a'));
    // 1 << 20 is 1,048,576, so this body would nest that many levels deep for a parser that
    // followed it, and it is never closed.
    run("pay", std::string(1 << 20, '{'));
    run("pay", json::array({json::array({1}), json::array({2})}));
    run("open_link", json::array({json::array({link("open_link", "?url=https://x/")})}));
    run("pay", std::string("{\"price\":\"\xff\"}"));
    // The one call of this group that reaches the host, which gets the address as it stands. It
    // also shows that the handler still runs actions after the refused bodies.
    run("open_link", link("open_link", "?url=javascript:alert(1)"));
    EXPECT_EQ(host->journal, (std::vector<std::string>{"open link javascript:alert(1)"}));
}

TEST_F(WebBridgeActionHandlerUiTest, AScreenshotAnswersThePageWhetherItWasSaved) {
    testsupport::ScopedContainer container;
    WebScreens::registerScreens();
    // Has to exist before the screen is shown, so that the web view the screen makes is one of
    // these fakes and last() can return it.
    webtest::FakeWebViews views;
    auto delegate = std::make_shared<webtest::RecordingScreenDelegate>();
    ScreenRouter::showScreenWithType(ScreenType::webPage, webtest::kTrustedOrigin + "/portal",
                                     delegate);
    driver.runUntilIdle();
    ASSERT_TRUE(views.last());
    platform::FakeWebView& shown = *views.last();
    // Photo access refused: the page hears 0.
    platform::UserDefaults::standard().setString(platform::PhotoLibrary::answerDefaultsKey,
                                                 "denied");
    // The page has a picture to hand over, so the 0 cannot come from a missing snapshot.
    shown.setSnapshot({0x89, 'P', 'N', 'G'});
    bridge.handle(&shown, "save_screenshot", "", WebBridgeSource::page);
    driver.runUntilIdle();
    EXPECT_EQ(shown.evaluatedScripts(),
              (std::vector<std::string>{callback(strings.jsSaveImageCallbackFormat, 0)}));
}

}  // namespace
}  // namespace sdk
