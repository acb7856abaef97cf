// A purchase through the web channel of the pay-method chooser: the server's web-pay page, in
// the real engine, takes the payment while the SDK polls the order.

#include <optional>

#include "platform/web/GtkEnvironment.h"
#include "platform/web/WebViewFactory.h"
#include "tests/app/PurchaseScreensFixture.h"

namespace sdk::testing {
namespace {

// The browser the pay link opens in: the engine, with the page loaded.
struct Browser : platform::WebViewDelegate {
    void didFinishLoading(platform::WebView&) override { ++loads; }
    void didFailLoading(platform::WebView&, const platform::LoadFailure&) override { ++loads; }

    std::unique_ptr<platform::WebView> view = platform::WebViewFactory::shared().make();
    int loads = 0;
};

class PurchaseWebPayWebTest : public PurchaseScreensFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GtkEnvironment::ensure()) << "needs a display";
        PurchaseScreensFixture::SetUp();
    }

    // The page's text once a script has read it.
    std::string pageText(platform::WebView& view) {
        std::optional<std::string> text;
        view.evaluateJavaScript("document.body.innerText", [&](const platform::ScriptResult& r) {
            text = r.value.is_string() ? r.value.get<std::string>() : "";
        });
        EXPECT_TRUE(wait([&] { return text.has_value(); }));
        return text.value_or("");
    }
};

TEST_F(PurchaseWebPayWebTest, TheServersPagePaysTheOrderAndPollingEndsInThePayCallback) {
    payThroughChooser(key("payTypeWebMarker"));
    const std::string done = entryText(SDKConfig::shared().dialogTexts().webPayDoneButton);
    ASSERT_TRUE(wait([&] { return shownButton(done) != nullptr; })) << "the confirmation alert";
    ASSERT_EQ(opener->openedURLs().size(), 1u);
    const std::string page = opener->openedURLs().front();
    EXPECT_EQ(page.rfind(server.baseUrl() + "/web/pay.html?", 0), 0u) << page;

    // The player says the payment is done before the page has taken it: the order is asked for
    // while it is pending.
    driver.tap(*shownButton(done));
    const std::string statusPath = serverPath("orderStatusPath");
    ASSERT_TRUE(wait([&] { return server.received(statusPath).size() >= 2; }));
    EXPECT_EQ(hostPays(), 0u);

    Browser browser;
    browser.view->setDelegate(&browser);
    platform::LoadRequest request;
    request.url = page;
    browser.view->load(request);
    ASSERT_TRUE(wait([&] { return browser.loads == 1; }));
    EXPECT_NE(pageText(*browser.view).find("Pay 6.00"), std::string::npos);
    browser.view->evaluateJavaScript("document.getElementById('pay').click()");
    ASSERT_TRUE(wait([&] { return browser.loads == 2; })) << "the form's answer";
    EXPECT_NE(pageText(*browser.view).find("is paid"), std::string::npos);

    ASSERT_TRUE(wait([this] { return hostPays() > 0; })) << server.log();
    EXPECT_EQ(journal, std::vector<std::string>{"host pay YES"});
    EXPECT_LE(server.received(statusPath).size(), PurchaseFlowController::kOrderStatusRetryCount);
    EXPECT_EQ(deliveryCounts(), std::vector<int>{1});
    EXPECT_TRUE(store->paymentQueue().transactions().empty()) << "the store is not involved";
    browser.view->setDelegate(nullptr);
}

}  // namespace
}  // namespace sdk::testing
