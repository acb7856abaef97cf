#pragma once

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/ProtocolConfig.h"

namespace server {

// The pages the SDK opens, as a publisher would write them: the user centre, the user
// agreement (plain text) and privacy policy and customer service (the web-pay page, whose answer
// depends on the order, is WebPayments'). Their scripts
// call the SDK through the configured script handlers and links of the SDK's scheme.
class WebPages {
  public:
    static constexpr const char* kPortalPath = "/web/portal";
    static constexpr const char* kAgreementPath = "/web/agreement.txt";
    static constexpr const char* kPrivacyPath = "/web/privacy.html";
    static constexpr const char* kSupportPath = "/web/support.html";
    static constexpr const char* kPayPath = "/web/pay.html";

    explicit WebPages(const ProtocolConfig& config);

    void registerIn(httplib::Server& server) const;
    // The init answer's portal link and contact addresses naming these pages at the origin.
    nlohmann::json initPatch(const std::string& origin) const;

  private:
    std::string portal() const;
    std::string privacy() const;
    std::string support() const;
    std::string link(const std::string& actionEntry, const std::string& query = "") const;

    const ProtocolConfig& config_;
};

}  // namespace server
