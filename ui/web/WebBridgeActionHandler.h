#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/interfaces/WebBridgeHandler.h"

namespace sdk {

struct CoreStringTable;

// The actions the SDK's web pages ask for, by the configured action names: the first name
// equal to the action runs. Actions that answer the page need its web view; actions that read
// a link's query need the link as their parameter. A URL the app was opened with from outside
// may not log the player out of pending purchases, delete the account, pay, read the token or
// the user's information, or open a link (which could be another of the SDK's). Every value handed
// to a page is a JSON literal. Main thread.
class WebBridgeActionHandler final : public WebBridgeHandler {
  public:
    enum class Action {
        changePassword = 1,
        bindPhone = 2,
        deleteAccount = 3,
        logout = 4,
        openLink = 5,
        openWebPage = 6,
        closeAll = 7,
        cleanPendingPurchases = 8,
        getUserInfo = 9,
        requestAccountDeletion = 10,
        getPortalURL = 11,
        getToken = 12,
        openPage = 13,
        saveScreenshot = 14,
        close = 15,
        dismiss = 16,
        showLinkPage = 17,
        pay = 18,
        facebookShare = 19,
        openFacebookPage = 20,
        bindFacebook = 21,
        facebookFriendFinder = 22,
    };

    // The longest text parameter an action takes; a longer one runs nothing.
    static constexpr std::size_t kMaximumParameterBytes = 64 * 1024;

    // The action a name runs by the table's names, or nothing for an empty or unknown name.
    static std::optional<Action> actionNamed(const std::string& name, const CoreStringTable& names);
    static bool mayRunFromOutside(Action action);

    void handle(platform::WebView* webView, const std::string& action,
                const nlohmann::json& parameters, WebBridgeSource source) override;

    // The web-pay entry: a JSON object's text, as a pay request from the page.
    static void payWithJSONString(const nlohmann::json& parameters);

  private:
    static void run(Action action, platform::WebView* webView, const nlohmann::json& parameters);
};

}  // namespace sdk
