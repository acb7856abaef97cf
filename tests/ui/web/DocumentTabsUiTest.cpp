// The agreement tabs with a plain-text document fetched through the core and a web document in
// a fake engine.

#include <gtest/gtest.h>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/SDKNavigationController.h"
#include "ui/web/DocumentTabsViewController.h"

namespace sdk {
namespace {

// Both addresses contain %20, so escaping them a second time would show up as %2520 in the
// comparisons.
const std::string kTextURL = webtest::kTrustedOrigin + "/terms%20of%20use.txt";
const std::string kWebURL = webtest::kTrustedOrigin + "/privacy%20policy.html";

// Shows the tabs with a text document at index 0 and a web page at index 1. Text fetches stay
// pending in the host until the test answers them, and the web views are fakes whose loading ends
// when the test says so.
class DocumentTabsUiTest : public uitest::UiTest {
  protected:
    DocumentTabsUiTest() {
        FeatureSwitches switches;
        ContactInfo info;
        info.firstDocumentURL = kTextURL;
        info.secondDocumentURL = kWebURL;
        switches.contactInfo = info;
        SDKConfig::shared().setFeatureSwitches(switches);
        WebBridgeHost::install(host);
    }
    // The configuration is shared, so the document addresses are taken out again.
    ~DocumentTabsUiTest() override { SDKConfig::shared().setFeatureSwitches({}); }

    // Makes a new screen on each call and replaces the one before, so the returned reference holds
    // only until the next call. `agreeOnly` leaves out the decline button. The answers of
    // successive screens collect in one list.
    DocumentTabsViewController& show(bool agreeOnly = false) {
        screen = std::make_shared<DocumentTabsViewController>();
        screen->setParameter(agreeOnly);
        screen->setAgreementHandler([this](bool agreed) { answers.push_back(agreed); });
        navigation = std::make_shared<SDKNavigationController>(screen);
        UIManager::shared().showViewController(navigation);
        driver.runUntilIdle();
        return *screen;
    }

    void answerFetch(std::variant<std::string, platform::Error> outcome) {
        ASSERT_FALSE(host->pendingFetches.empty());
        // The completion is moved out and its entry erased before it is called, because it may
        // start another fetch and so change the list.
        auto completion = std::move(host->pendingFetches.front().second);
        host->pendingFetches.erase(host->pendingFetches.begin());
        completion(std::move(outcome));
        driver.runUntilIdle();
    }

    void tab(int index) {
        screen->tabControl().setSelectedSegmentIndex(index);
        // The change is sent by hand, so that the screen reacts as it would to a player's tap; the
        // wait after it covers the move between the pages.
        screen->tabControl().sendActions(platform::ui::ControlEvent::valueChanged);
        driver.advance(std::chrono::milliseconds(500));
    }

    const UITexts& texts = ThemeFactory::texts();
    webtest::FakeWebViews views;
    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<DocumentTabsViewController> screen;
    std::shared_ptr<SDKNavigationController> navigation;
    std::vector<bool> answers;
};

TEST_F(DocumentTabsUiTest, ALoadedTabIsNotFetchedOrLoadedAgain) {
    DocumentTabsViewController& tabs = show();
    ASSERT_TRUE(tabs.textDocument(0));
    ASSERT_TRUE(tabs.webDocument(1));
    // Only the text document goes through the host; the web page is loaded by its own view and
    // never appears in this journal.
    EXPECT_EQ(host->journal, (std::vector<std::string>{"fetch " + kTextURL}));
    // A slow document: switching back while it is on its way asks for nothing more.
    tab(1);
    tab(0);
    EXPECT_EQ(host->journal.size(), 1u);
    answerFetch(std::string("Terms of use"));
    EXPECT_EQ(tabs.textDocument(0)->text(), "Terms of use");
    tab(1);
    tab(0);
    EXPECT_EQ(host->journal.size(), 1u);

    auto& page = *views.made.back();
    // Still loading: asked again, at the address as configured (escapes kept, not doubled).
    ASSERT_EQ(page.loads().size(), 2u);
    EXPECT_EQ(page.loads()[0].url, kWebURL);
    page.finishLoading();
    tab(1);
    EXPECT_EQ(page.loads().size(), 2u);

    // A swipe to the first page selects its tab.
    const auto& pages = tabs.pagesView();
    const auto center = uitest::screenRect(pages).center();
    // The web page, index 1, is showing, and dragging to the right brings back the page on its
    // left.
    driver.drag(center, {center.x + 300, center.y});
    driver.advance(std::chrono::seconds(1));
    EXPECT_EQ(tabs.tabControl().selectedSegmentIndex(), 0);
}

TEST_F(DocumentTabsUiTest, ATextDocumentThatCannotBeReadSaysWhy) {
    struct Case {
        std::variant<std::string, platform::Error> outcome;
        std::string shown;
    };
    // The first text is not valid UTF-8, as the byte 0xFF never occurs in it, and gets the
    // decoding message. An empty document counts as a failed load, the same as an error, and valid
    // UTF-8 is shown unchanged.
    const std::vector<Case> cases{
        {std::string("caf\xe9 \xff"), entryText(texts.documentDecodeFailedText)},
        {platform::Error{"net", 7, "refused"}, entryText(texts.documentLoadFailedText)},
        {std::string(), entryText(texts.documentLoadFailedText)},
        {std::string("\xe4\xb8\xad\xe6\x96\x87"), "\xe4\xb8\xad\xe6\x96\x87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        DocumentTabsViewController& tabs = show();
        answerFetch(c.outcome);
        EXPECT_EQ(tabs.textDocument(0)->text(), c.shown);
        // Each case starts with a new screen and its own fetch, so the window of the last one is
        // closed and the queue emptied first.
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
    }
}

TEST_F(DocumentTabsUiTest, TheButtonsCloseTheScreenAndGiveTheAnswer) {
    show(true);
    // declineButton() gives a pointer because the button may be absent; agreeButton() can be used
    // directly in both modes.
    EXPECT_FALSE(screen->declineButton());
    driver.tap(screen->agreeButton());
    driver.runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{true});

    show(false);
    ASSERT_TRUE(screen->declineButton());
    driver.tap(*screen->declineButton());
    driver.runUntilIdle();
    // Both answers are there once each and in order, so closing a screen adds no answer of its
    // own.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
}

}  // namespace
}  // namespace sdk
