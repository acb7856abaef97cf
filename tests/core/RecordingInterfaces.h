#pragma once

// Recording stand-ins for what the core reaches through its installed interfaces (screens,
// alerts, toasts, HUD, ball, purchase flow, partners, web bridge) and for the game's host
// delegate. Every call lands, as one line, in a shared journal, so tests can check what happened
// and in which order.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "foundation/config/SDKContext.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk::testing {

using Journal = std::vector<std::string>;

inline std::string parameterText(const ScreenParameter& parameter) {
    if (const auto* text = std::get_if<std::string>(&parameter)) {
        return " " + *text;
    }
    if (const auto* json = std::get_if<nlohmann::json>(&parameter)) {
        // Appended: GCC 12's -Wrestrict misreads a literal put before a temporary string.
        std::string shown = " ";
        shown += json->dump();
        return shown;
    }
    return std::holds_alternative<std::monostate>(parameter) ? "" : " (value)";
}

struct RecordingScreens : ScreenPresenter {
    explicit RecordingScreens(Journal& journal) : journal(journal) {}
    void showScreen(ScreenType type, ScreenParameter parameter,
                    std::weak_ptr<PanelScreenDelegate> delegate) override {
        journal.push_back("screen " + std::to_string(screenTypeNumber(type)) +
                          parameterText(parameter));
        lastParameter = std::move(parameter);
        lastDelegate = std::move(delegate);
    }
    void showScreenInDetachedWindow(ScreenType type, ScreenParameter parameter,
                                    std::weak_ptr<PanelScreenDelegate>) override {
        journal.push_back("detached screen " + std::to_string(screenTypeNumber(type)) +
                          parameterText(parameter));
    }
    void closeTopScreen() override { journal.push_back("close top screen"); }
    void closeAllScreens() override { journal.push_back("close all screens"); }
    void closeAllWindows(std::function<void()> completion) override {
        journal.push_back("close all windows");
        completion();
    }

    Journal& journal;
    ScreenParameter lastParameter;
    std::weak_ptr<PanelScreenDelegate> lastDelegate;
};

struct RecordingAlerts : AlertPresenter {
    explicit RecordingAlerts(Journal& journal) : journal(journal) {}
    void showAlert(const std::string& title, const std::string& message) override {
        journal.push_back("alert " + title + ": " + message);
    }
    void showAlert(const std::string& title, const std::string& message,
                   std::vector<std::string> buttons, Completion completion) override {
        std::string line = "alert " + title + ": " + message + " [";
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            line += (i ? "|" : "") + buttons[i];
        }
        journal.push_back(line + "]");
        completions.push_back(std::move(completion));
    }
    // Taps the button of the alert shown last.
    void tap(int index) {
        auto completion = std::move(completions.back());
        completions.pop_back();
        completion(index);
    }

    Journal& journal;
    std::vector<Completion> completions;
};

struct RecordingFeedback : FeedbackPresenter {
    explicit RecordingFeedback(Journal& journal) : journal(journal) {}
    void showToast(const std::string& message, ToastPosition position) override {
        static const char* names[] = {"top", "center", "bottom"};
        journal.push_back(std::string("toast ") + names[static_cast<int>(position)] + " " +
                          message);
    }
    void showLoading() override { journal.push_back("show HUD"); }
    void showLoadingWithText(const std::string& text) override {
        journal.push_back("show HUD " + text);
    }
    void hideLoading() override { journal.push_back("hide HUD"); }
    void showStatusMessage(const std::string& message) override {
        journal.push_back("show status " + message);
    }
    void hideStatusMessage() override { journal.push_back("hide status"); }
    void showLoadingInAppWindow() override { journal.push_back("show HUD in app window"); }
    void hideLoadingInAppWindow() override { journal.push_back("hide HUD in app window"); }

    Journal& journal;
};

struct RecordingBall : FloatingBallPresenter {
    explicit RecordingBall(Journal& journal) : journal(journal) {}
    void show(TapHandler handler) override {
        journal.push_back("show ball");
        onTap = std::move(handler);
    }
    void hide() override { journal.push_back("hide ball"); }
    void setBadgeInfo(const nlohmann::json& info) override {
        journal.push_back("ball badge " + info.dump());
    }

    Journal& journal;
    TapHandler onTap;
};

struct RecordingPurchaseFlow : PurchaseFlow {
    explicit RecordingPurchaseFlow(Journal& journal) : journal(journal) {}
    void payWithRequest(const PayRequest& request, bool fromWebPage) override {
        last = request;
        journal.push_back(std::string("pay ") + toJson(request).dump() +
                          (fromWebPage ? " from web page" : ""));
    }
    void startStoreObserver() override { journal.push_back("start store observer"); }
    void setDelegate(std::weak_ptr<PurchaseFlowDelegate> next) override {
        delegate = std::move(next);
    }
    void cleanUpPendingTransactions() override { journal.push_back("clean up transactions"); }
    bool isWebInitiatedPayment() const override { return webInitiated; }

    Journal& journal;
    PayRequest last;
    std::weak_ptr<PurchaseFlowDelegate> delegate;
    bool webInitiated = false;
};

struct RecordingPartners : PartnerServices {
    explicit RecordingPartners(Journal& journal) : journal(journal) {}
    void didFinishLaunching(const nlohmann::json& launch, const nlohmann::json&) override {
        journal.push_back("partners launch " + launch.dump());
    }
    bool handleOpenURL(const std::string& url, const nlohmann::json&,
                       const nlohmann::json&) override {
        journal.push_back("partners open " + url);
        return false;
    }
    void reportPayStart(const PayRequest&) override { journal.push_back("partners pay start"); }
    void reportPurchase(const std::string& order, const std::string& currency,
                        double price) override {
        journal.push_back("partners purchase " + order + " " + currency + " " +
                          std::to_string(price));
    }
    void trackEvent(Tracker tracker, const std::string& name, const nlohmann::json&) override {
        static const char* names[] = {"facebook", "appsFlyer", "firebase", "extraAttribution"};
        journal.push_back(std::string("track ") + names[static_cast<int>(tracker)] + " " + name);
    }
    void showRewardedAd(const std::string& customData, AdCompletion completion) override {
        journal.push_back("rewarded ad " + customData);
        completion(true);
    }
    void signIn(Partner partner, IdentityHandler handler) override {
        journal.push_back(partner == Partner::social ? "sign in social" : "sign in community");
        handler(identity);
    }
    void shareLink(const std::string& link) override { journal.push_back("share link " + link); }
    void shareImageURL(const std::string& url) override { journal.push_back("share image " + url); }
    void openSocialPage(const std::string& id) override { journal.push_back("social page " + id); }
    void openCommunityPage(const std::string& id) override {
        journal.push_back("community page " + id);
    }
    void openFriendFinder(FriendFinderHandler handler) override {
        journal.push_back("friend finder");
        handler(friendFinderError == std::nullopt, friendFinderError);
    }

    void channelLogin(ChannelLoginHandler handler) override {
        journal.push_back("channel login");
        channelLoginHandler = std::move(handler);
    }
    void channelPay(const PayRequest& order) override {
        journal.push_back("channel pay " + order.productId.value_or("") + " " +
                          order.serverOrderNumber.value_or("") + " " + order.price.value_or("") +
                          " " + order.currency.value_or(""));
    }
    void channelSubmitRole(const RoleInfo& role) override {
        journal.push_back("channel role " + role.roleId.value_or(""));
    }
    void channelLogout() override { journal.push_back("channel logout"); }

    // The channel platform's login handler, to answer as the platform would.
    ChannelLoginHandler channelLoginHandler;
    // What the next sign-in and friend finder answer.
    PartnerIdentity identity;
    std::optional<std::string> friendFinderError;

    Journal& journal;
};

struct RecordingWebBridge : WebBridgeHandler {
    explicit RecordingWebBridge(Journal& journal) : journal(journal) {}
    void handle(platform::WebView* webView, const std::string& action,
                const nlohmann::json& parameters, WebBridgeSource source) override {
        journal.push_back("web bridge " + action + " " + parameters.dump() +
                          (webView ? "" : " without web view") +
                          (source == WebBridgeSource::outside ? " from outside" : ""));
    }

    Journal& journal;
};

struct RecordingHost : HostBridgeDelegate {
    explicit RecordingHost(Journal& journal) : journal(journal) {}
    void loginDidSucceed(const nlohmann::json& payload) override {
        journal.push_back("host login " + payload.dump());
    }
    void logoutDidFinish() override { journal.push_back("host logout"); }
    void payDidFinish(bool paid) override {
        journal.push_back(std::string("host pay ") + (paid ? "YES" : "NO"));
    }
    void roleReportDidFinish(bool reported) override {
        journal.push_back(std::string("host role report ") + (reported ? "YES" : "NO"));
    }

    Journal& journal;
};

// Every recording stand-in, installed for the life of the object, and the state notifications
// in the same journal.
struct RecordingUI {
    RecordingUI() {
        AlertPresenter::install(alerts);
        ScreenPresenter::install(screens);
        FeedbackPresenter::install(feedback);
        FloatingBallPresenter::install(ball);
        PurchaseFlow::install(purchases);
        PartnerServices::install(partners);
        WebBridgeHandler::install(webBridge);
    }

    // Adds "login state N" and "init state N" lines from now on.
    void recordStates() {
        auto& center = platform::NotificationCenter::shared();
        loginStates = center.addObserver(SDKContext::loginFinishedNotification(),
                                         [this](const nlohmann::json& state) {
                                             journal.push_back("login state " + state.dump());
                                         });
        initStates = center.addObserver(SDKContext::sdkInitFinishedNotification(),
                                        [this](const nlohmann::json& state) {
                                            journal.push_back("init state " + state.dump());
                                        });
    }
    bool contains(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }

    Journal journal;
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>(journal);
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>(journal);
    std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>(journal);
    std::shared_ptr<RecordingBall> ball = std::make_shared<RecordingBall>(journal);
    std::shared_ptr<RecordingPurchaseFlow> purchases =
        std::make_shared<RecordingPurchaseFlow>(journal);
    std::shared_ptr<RecordingPartners> partners = std::make_shared<RecordingPartners>(journal);
    std::shared_ptr<RecordingWebBridge> webBridge = std::make_shared<RecordingWebBridge>(journal);
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>(journal);
    platform::ObserverToken loginStates;
    platform::ObserverToken initStates;
};

}  // namespace sdk::testing
