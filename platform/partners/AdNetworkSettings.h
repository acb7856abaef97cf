#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::partners {

class PartnerService;

// The settings the ads client hands to the social partner's ad network it mediates: which
// data-processing options apply to the player's data, and whether the advertiser may track.
// Each setting goes to the ads partner's endpoint. Any thread.
class AdNetworkSettings {
  public:
    explicit AdNetworkSettings(std::shared_ptr<PartnerService> service);

    void setDataProcessingOptions(const std::vector<std::string>& options);
    void setAdvertiserTrackingEnabled(bool enabled);

  private:
    std::shared_ptr<PartnerService> service_;
};

}  // namespace platform::partners
