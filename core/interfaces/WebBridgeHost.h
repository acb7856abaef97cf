#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"
#include "platform/runtime/Error.h"

namespace sdk {

class PanelScreenDelegate;

// What the SDK's web pages and their bridge ask of the core: the manager's entries, the session
// values a page may read, the origins trusted with them, and plain documents fetched by address;
// the core installs it. Main thread.
class WebBridgeHost : public InstalledInterface<WebBridgeHost> {
  public:
    // Nothing on success, else the error.
    using DeletionCompletion = std::function<void(const std::optional<platform::Error>& error)>;
    // Whether the account was bound, and the message to show when there is one.
    using BindCompletion = std::function<void(bool bound, const std::optional<std::string>&)>;
    // The document's bytes, or why there are none.
    using DocumentCompletion = std::function<void(std::variant<std::string, platform::Error>)>;

    virtual ~WebBridgeHost() = default;

    // The delegate screens the bridge opens report to.
    virtual std::weak_ptr<PanelScreenDelegate> screenDelegate() const = 0;

    virtual void logout() = 0;
    virtual void openLink(const std::string& url) = 0;
    virtual void showLinkPageWithParameter(const std::string& parameter) = 0;
    virtual void clearPendingPurchasesAndLogout() = 0;
    // A pay request's dictionary, started from a web page.
    virtual void payFromWebPage(const nlohmann::json& request) = 0;
    virtual void requestAccountDeletion(DeletionCompletion completion) = 0;

    // The common request parameters and the device information, as dictionaries.
    virtual nlohmann::json commonParameters() const = 0;
    virtual nlohmann::json deviceInformation() const = 0;
    // The logged-in user's values under the bridge's keys; empty when nobody is logged in.
    virtual nlohmann::json userValues() const = 0;
    virtual std::optional<std::string> token() const = 0;
    virtual std::optional<std::string> portalURL() const = 0;
    // "scheme://host[:port]" of every place the SDK's own pages come from: the configured server
    // hosts and the init answer's portal and document addresses.
    virtual std::vector<std::string> trustedOrigins() const = 0;

    // Fetches the address with a plain GET; the completion runs later on the main thread.
    virtual void fetchDocument(const std::string& url, DocumentCompletion completion) = 0;

    // Partner entries.
    virtual void facebookShareLink(const std::string& url) = 0;
    virtual void facebookShareImageURL(const std::string& url) = 0;
    virtual void openFacebookPage() = 0;
    virtual void bindFacebook(BindCompletion completion) = 0;
    virtual void openFacebookFriendFinder() = 0;
};

}  // namespace sdk
