#include "platform/partners/AttributionClient.h"

#include "platform/device/StoredIdentifier.h"

namespace platform::partners {

AttributionClient::AttributionClient(PartnerService::Settings settings)
    : service_(std::move(settings)) {}

void AttributionClient::setDevKey(std::string key) {
    service_.note("setDevKey", {{"dev_key", key}});
    devKey_ = std::move(key);
}

void AttributionClient::setAppId(std::string appId) {
    service_.note("setAppId", {{"app_id", appId}});
    appId_ = std::move(appId);
}

void AttributionClient::start(StartCompletion completion) {
    service_.call(
        "start", {{"dev_key", devKey_}, {"app_id", appId_}, {"device_id", deviceId()}},
        [completion = std::move(completion)](PartnerReply reply) {
            if (!completion) {
                return;
            }
            const auto conversion = reply.body.find("conversion");
            if (reply.error || conversion == reply.body.end() || !conversion->is_object()) {
                completion(std::nullopt);
            } else {
                completion(*conversion);
            }
        });
}

void AttributionClient::logEvent(std::string name, nlohmann::json values) {
    logEventDeferred(std::move(name),
                     [values = std::move(values)]() mutable { return std::move(values); });
}

std::string AttributionClient::deviceId() const {
    return StoredIdentifier(service_.fileNamed(".device-id")).value().value_or("");
}

}  // namespace platform::partners
