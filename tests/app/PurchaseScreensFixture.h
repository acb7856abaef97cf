/*
 * SetUp builds the purchase objects one from another, brings the SDK to a logged-in state with no
 * window of its own open, and then empties the journal and the server's record, so a test sees
 * just what its purchase causes. payThroughChooser drives the screens by taps; hostPays and
 * deliveryCounts read the outcome at its two ends, the game and the server. TearDown takes the
 * process-wide installs out before it frees the objects behind them.
 */
#pragma once

// A purchase as a player makes one, on the headless phone against publisher-server: the SDK
// manager with the SDK's real screens, a purchase flow over a store in the test's container with
// its on-screen sheet, a guest logged in, and an order answer of two channels (the store and a
// web channel). The game's pay callbacks are journaled; links the SDK opens are recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/SDKInterfaceBridge.h"
#include "foundation/config/ConfigEntry.h"
#include "payments/PurchaseFlowController.h"
#include "payments/chooser/PayChannelCell.h"
#include "payments/chooser/PayMethodViewController.h"
#include "platform/device/RecordingURLOpener.h"
#include "platform/runtime/Bundle.h"
#include "platform/store/PurchaseSheet.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/payments/PurchaseFlowFixture.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UIManager.h"

namespace sdk::testing {

using namespace std::chrono_literals;

// The first shown button with that title, top window first.
inline platform::ui::Button* findButton(platform::ui::View& view, const std::string& title) {
    // A hidden view ends the search for its whole subtree, so a visible button under a hidden
    // parent is not returned.
    if (view.isHidden()) {
        return nullptr;
    }
    if (auto* button = dynamic_cast<platform::ui::Button*>(&view);
        button && button->currentTitle() == title) {
        return button;
    }
    // Depth first, in subview order: of two buttons with the same title, the one reached first
    // wins.
    for (const auto& child : view.subviews()) {
        if (auto* found = findButton(*child, title)) {
            return found;
        }
    }
    return nullptr;
}

inline platform::ui::Button* shownButton(const std::string& title) {
    const auto& windows = platform::ui::Screen::shared().windows();
    // Walked from the back, where the topmost window is, so a button in an alert is found before
    // one with the same title beneath it.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto* found = findButton(**it, title)) {
            return found;
        }
    }
    return nullptr;
}

class PurchaseScreensFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        server.start();
        // Lets login() below reach loggedIn without a tap on any login screen.
        server.patchFeatures({{feature("autoGuestLogin"), true}});
        const nlohmann::json storeChannel{{"name", "App Store"},
                                          {"type", key("payTypeAppStoreMarker")}};
        const nlohmann::json webChannel{{"name", "Web pay"}, {"type", key("payTypeWebMarker")}};
        server.control("POST", "order-answer",
                       {{"channels", nlohmann::json::array({storeChannel, webChannel})}});
        // Needs the running server's address, and has to come before the store, whose folder lies
        // in the harness's container.
        harness = std::make_unique<ManagerHarness>(std::vector{server.baseUrl()});
        harness->watchNetwork();
        SDKInterfaceBridge::install();
        PayMethodViewController::registerScreen();
        platform::URLOpener::install(opener);

        store = std::make_unique<platform::store::Store>(
            platform::store::StoreConfiguration::fromBundle(platform::Bundle::main()),
            harness->container() / "Library" / "Store");
        store->setTestControls(platform::store::StoreTestControls{});
        platform::store::installPurchaseSheet(*store);
        // The manager is built from *store and the flow from *purchases, so this order is fixed;
        // TearDown releases them in reverse.
        purchases = std::make_unique<PurchaseManager>(SDKConfig::shared(), *store, keychain);
        flow = std::make_shared<PurchaseFlowController>(SDKConfig::shared(), harness->api(),
                                                        harness->sessions(), *purchases);
        PurchaseFlow::install(flow);
        flow->setDelegate(harness->managerPointer());
        harness->manager().setHostDelegate(host);

        harness->manager().initController().requestSDKInit();
        // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs,
        // so it must cope with members that are still null.
        ASSERT_TRUE(wait([] { return SDKConfig::shared().initState() == InitState::done; }));
        // The guest login starts the store's observer, as every login does.
        harness->manager().loginFlow().login();
        ASSERT_TRUE(wait([] { return SDKConfig::shared().loginState() == LoginState::loggedIn; }));
        // chooser() looks at the top window alone, so windows left from the login must be gone
        // before a purchase starts.
        ASSERT_TRUE(wait([] { return UIManager::shared().windowCount() == 0; }));
        // Last on purpose: tests compare the whole journal with the one line they expect, and
        // lines from init or login would break that.
        journal.clear();
        server.control("DELETE", "received");
    }
    void TearDown() override {
        // Windows close and pending UI work runs while the objects the screens use are still
        // alive.
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
        platform::URLOpener::install(nullptr);
        PurchaseFlow::install({});
        flow.reset();
        purchases.reset();
        store.reset();
        harness.reset();
        // Runs what the teardown itself left on the shared main loop, which outlives this test.
        platform::MainLoop::shared().runUntilIdle();
    }

    bool wait(const std::function<bool()>& condition) {
        return uitest::waitOnScreen(driver, condition, 20s);
    }

    // Null when there is no window, when its root is not a navigation controller, or when another
    // screen is on top; tests also use the null to see that the chooser has gone.
    PayMethodViewController* chooser() const {
        platform::ui::Window* window = UIManager::shared().topWindow();
        auto* navigation = window ? dynamic_cast<platform::ui::NavigationController*>(
                                        window->rootViewController().get())
                                  : nullptr;
        return navigation ? dynamic_cast<PayMethodViewController*>(navigation->topViewController())
                          : nullptr;
    }

    // Pays through the chooser's channel of that pay type, as a player taps it.
    void payThroughChooser(const std::string& payType) {
        harness->manager().pay(gemsRequest(), false);
        ASSERT_TRUE(wait([this] { return chooser() != nullptr; })) << server.log();
        driver.render(1);
        // Good only while the chooser is open: paying closes it, so nothing reads this reference
        // after the tap on payButton.
        PayMethodViewController& screen = *chooser();
        ASSERT_EQ(screen.table().numberOfRows(0), 2) << "the server's channels";
        auto* row = driver.find(payType);
        ASSERT_NE(row, nullptr) << payType;
        driver.tap(*row);
        driver.advance(300ms);
        driver.tap(screen.payButton());
        driver.advance(300ms);
    }

    // rfind with position 0 is a prefix test, so "host pay YES" counts, as would a line with
    // another verdict.
    std::size_t hostPays() const {
        return std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
            return line.rfind("host pay", 0) == 0;
        });
    }
    // One entry per delivery: {1} is a single delivery of one, while the same goods delivered
    // twice would give {1, 1}.
    std::vector<int> deliveryCounts() const {
        std::vector<int> counts;
        for (const auto& delivery : server.deliveries()) {
            counts.push_back(delivery["count"].get<int>());
        }
        return counts;
    }

    platform::ui::HeadlessDriver driver{platform::ui::DeviceProfile::notchedPhone()};
    uitest::GameWindow game;
    testsupport::PublisherServerProcess server;
    std::unique_ptr<ManagerHarness> harness;
    // Declared before host, whose initializer takes it.
    Journal journal;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>(journal);
    std::shared_ptr<platform::RecordingURLOpener> opener =
        std::make_shared<platform::RecordingURLOpener>();
    platform::Keychain keychain;
    std::unique_ptr<platform::store::Store> store;
    std::unique_ptr<PurchaseManager> purchases;
    std::shared_ptr<PurchaseFlowController> flow;
};

}  // namespace sdk::testing
