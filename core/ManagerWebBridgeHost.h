#pragma once

#include "core/interfaces/WebBridgeHost.h"
#include "platform/runtime/SerialQueue.h"

namespace sdk {

class APIClient;
class SDKManager;

// The web bridge's view of the SDK manager: its entries, the session values pages may read,
// and the origins of the SDK's own pages. Main thread.
class ManagerWebBridgeHost final : public WebBridgeHost {
  public:
    ManagerWebBridgeHost(SDKManager& manager, APIClient& api);

    std::weak_ptr<PanelScreenDelegate> screenDelegate() const override;
    void logout() override;
    void openLink(const std::string& url) override;
    void showLinkPageWithParameter(const std::string& parameter) override;
    void clearPendingPurchasesAndLogout() override;
    void payFromWebPage(const nlohmann::json& request) override;
    void requestAccountDeletion(DeletionCompletion completion) override;
    nlohmann::json commonParameters() const override;
    nlohmann::json deviceInformation() const override;
    nlohmann::json userValues() const override;
    std::optional<std::string> token() const override;
    std::optional<std::string> portalURL() const override;
    std::vector<std::string> trustedOrigins() const override;
    void fetchDocument(const std::string& url, DocumentCompletion completion) override;
    void facebookShareLink(const std::string& url) override;
    void facebookShareImageURL(const std::string& url) override;
    void openFacebookPage() override;
    void bindFacebook(BindCompletion completion) override;
    void openFacebookFriendFinder() override;

  private:
    // The partner entries the SDK has no partner for yet.
    void partnerMissing(const std::string& entry) const;

    SDKManager& manager_;
    APIClient& api_;
    // Documents are fetched one at a time, off the main thread.
    platform::SerialQueue documents_{"WebDocuments"};
};

}  // namespace sdk
