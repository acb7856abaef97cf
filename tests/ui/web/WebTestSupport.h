/*
 * Stands in for what surrounds a web screen and records what passes through. A screen gets its web
 * view from the factory, where FakeWebViews puts its own maker. The page's actions go to the
 * delegate, which lists them, and BridgeDelegate also hands them on to a real bridge handler. The
 * handler's calls end in RecordingBridgeHost's journal, while the values it reads come from that
 * host's public fields, which a test sets beforehand. The button helpers search the window tree
 * for what the user would see.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/WebBridgeHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/web/FakeWebView.h"
#include "platform/web/WebViewFactory.h"
#include "ui/ThemeFactory.h"
#include "ui/web/WebBridgeActionHandler.h"

namespace sdk::webtest {

// Has no trailing slash, because tests append paths to it and the host lists it as an origin.
inline const std::string kTrustedOrigin = "http://127.0.0.1:8765";

// The core's side of the bridge, recording each call; the session values are the test's.
struct RecordingBridgeHost : WebBridgeHost {
    // Held weakly, so the host does not keep a delegate alive; it is empty until a test sets it.
    std::weak_ptr<PanelScreenDelegate> screenDelegate() const override { return delegate; }
    void logout() override { journal.push_back("logout"); }
    void openLink(const std::string& url) override { journal.push_back("open link " + url); }
    void showLinkPageWithParameter(const std::string& parameter) override {
        journal.push_back("link page " + parameter);
    }
    void clearPendingPurchasesAndLogout() override { journal.push_back("clean and logout"); }
    void payFromWebPage(const nlohmann::json& request) override {
        // The dump is compact with sorted keys, so a test can compare the entry as text whatever
        // order the request was filled in.
        journal.push_back("pay " + request.dump());
    }
    void requestAccountDeletion(DeletionCompletion completion) override {
        journal.push_back("delete account");
        // Completes within the call, with no error unless the test set one. The journal entry
        // comes first, so it precedes anything the completion records.
        completion(deletionError);
    }
    nlohmann::json commonParameters() const override { return common; }
    nlohmann::json deviceInformation() const override { return device; }
    nlohmann::json userValues() const override { return user; }
    std::optional<std::string> token() const override { return sessionToken; }
    std::optional<std::string> portalURL() const override { return portal; }
    std::vector<std::string> trustedOrigins() const override { return origins; }
    // Held until the test answers it.
    void fetchDocument(const std::string& url, DocumentCompletion completion) override {
        journal.push_back("fetch " + url);
        // The completion is stored with its URL, so a test can choose when to answer and can
        // answer several fetches out of order.
        pendingFetches.emplace_back(url, std::move(completion));
    }
    void facebookShareLink(const std::string& url) override {
        journal.push_back("share link " + url);
    }
    void facebookShareImageURL(const std::string& url) override {
        journal.push_back("share image " + url);
    }
    void openFacebookPage() override { journal.push_back("facebook page"); }
    void bindFacebook(BindCompletion completion) override {
        journal.push_back("bind facebook");
        // Reports success at once; a test can vary the message alone.
        completion(true, bindMessage);
    }
    void openFacebookFriendFinder() override { journal.push_back("friend finder"); }

    // Holds one entry for each action call, in order. The const getters write nothing here, so
    // reading a token or the user leaves no trace.
    std::vector<std::string> journal;
    std::vector<std::pair<std::string, DocumentCompletion>> pendingFetches;
    std::weak_ptr<PanelScreenDelegate> delegate;
    std::optional<platform::Error> deletionError;
    std::optional<std::string> bindMessage;
    nlohmann::json common = {{"app_id", "1001"}, {"sdk_version", "3.2.1"}};
    nlohmann::json device = {{"model", "desktop"}};
    // An empty object and not the default null, so it dumps as {} until a test fills it.
    nlohmann::json user = nlohmann::json::object();
    std::optional<std::string> sessionToken = "tok-1";
    std::optional<std::string> portal = kTrustedOrigin + "/portal";
    // Lists the trusted origins; tests with their own server replace the list.
    std::vector<std::string> origins{kTrustedOrigin};
};

// The screens' delegate: records the web actions it is handed.
struct RecordingScreenDelegate : PanelScreenDelegate {
    // Says yes to just the two operations this delegate records.
    bool supports(Operation operation) const override {
        return operation == Operation::handleWebViewAction || operation == Operation::openURLString;
    }
    void openURLString(const std::string& url) override { actions.push_back("open " + url); }
    void handleWebViewAction(platform::WebView&, const std::string& action,
                             const nlohmann::json& parameters) override {
        // The entry is the action, a space and the parameter as JSON. A string keeps its quotes:
        // close with the text abc gives close "abc".
        actions.push_back(action + " " + parameters.dump());
    }
    std::vector<std::string> actions;
};

// Hands the page's actions to the bridge, as the SDK manager does.
struct BridgeDelegate : RecordingScreenDelegate {
    void handleWebViewAction(platform::WebView& view, const std::string& action,
                             const nlohmann::json& parameters) override {
        // Recording comes before handling, so an action is listed ahead of anything the bridge
        // sets off in turn.
        RecordingScreenDelegate::handleWebViewAction(view, action, parameters);
        bridge.handle(&view, action, parameters, WebBridgeSource::page);
    }
    WebBridgeActionHandler bridge;
};

// A session with a token for the theme factory.
struct TokenSource : ThemeDataSource {
    std::optional<std::string> currentAccountName() const override { return account; }
    std::optional<std::string> currentToken() const override { return token; }
    std::optional<std::string> account = "player";
    // Read at each call, so a test can change it or reset it to no token while a screen is open.
    std::optional<std::string> token = "tok-1";
};

// Screens get fake web views; the last one made is kept for the test.
class FakeWebViews {
  public:
    FakeWebViews() {
        // The lambda holds this object's address, so the object has to outlive its use as the
        // factory's maker.
        platform::WebViewFactory::shared().setMaker([this](const platform::WebViewSettings& s) {
            auto view = std::make_unique<platform::FakeWebView>(s);
            // The pointer is noted before ownership passes to the caller.
            made.push_back(view.get());
            return view;
        });
    }
    // An empty maker takes out the lambda before the list it writes to is destroyed.
    ~FakeWebViews() { platform::WebViewFactory::shared().setMaker({}); }
    platform::FakeWebView* last() const { return made.empty() ? nullptr : made.back(); }

    // These pointers do not own the views. An entry dangles once its screen has gone, and entries
    // are not removed, so the size counts the views made so far.
    std::vector<platform::FakeWebView*> made;
};

// Walks the tree depth first and adds a view before its subviews, so the order of the result is
// the order of the tree. The title must match exactly.
inline void collectButtons(platform::ui::View& view, const std::string& title,
                           std::vector<platform::ui::Button*>& out) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(&view);
        button && button->title() == title && !button->isHidden()) {
        out.push_back(button);
    }
    for (const auto& subview : view.subviews()) {
        collectButtons(*subview, title, out);
    }
}

// The shown button with that title, top window first.
inline platform::ui::Button* shownButton(const std::string& title) {
    const auto& windows = platform::ui::Screen::shared().windows();
    // Goes backwards because the topmost window is the last in the list; a button in a covered
    // window is found only if no window above has one.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::vector<platform::ui::Button*> buttons;
        collectButtons(**it, title, buttons);
        if (!buttons.empty()) {
            return buttons.front();
        }
    }
    return nullptr;
}

}  // namespace sdk::webtest
