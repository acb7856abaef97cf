#include "platform/partners/AdNetworkSettings.h"

#include "platform/partners/PartnerService.h"

namespace platform::partners {

AdNetworkSettings::AdNetworkSettings(std::shared_ptr<PartnerService> service)
    : service_(std::move(service)) {}

void AdNetworkSettings::setDataProcessingOptions(const std::vector<std::string>& options) {
    service_->call("adNetworkSettings", {{"data_processing_options", options}});
}

void AdNetworkSettings::setAdvertiserTrackingEnabled(bool enabled) {
    service_->call("adNetworkSettings", {{"advertiser_tracking_enabled", enabled}});
}

}  // namespace platform::partners
