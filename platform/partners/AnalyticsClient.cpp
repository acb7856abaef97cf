#include "platform/partners/AnalyticsClient.h"

#include "platform/device/StoredIdentifier.h"

namespace platform::partners {

AnalyticsClient::AnalyticsClient(PartnerService::Settings settings)
    : service_(std::move(settings)) {}

void AnalyticsClient::configure() {
    if (configured_) {
        return;
    }
    configured_ = true;
    service_.call("configure", {{"app_instance_id", appInstanceId()}});
}

void AnalyticsClient::setLogLevel(LogLevel level) {
    logLevel_ = level;
    service_.note("setLogLevel", {{"level", static_cast<int>(level)}});
}

void AnalyticsClient::logEvent(std::string name, nlohmann::json parameters) {
    logEventDeferred(std::move(name), [parameters = std::move(parameters)]() mutable {
        return std::move(parameters);
    });
}

void AnalyticsClient::measureConversion(const std::string& phoneNumber) {
    service_.call("conversion", {{"phone_number", phoneNumber}});
}

std::string AnalyticsClient::appInstanceId() const {
    return StoredIdentifier(service_.fileNamed(".instance-id")).value().value_or("");
}

}  // namespace platform::partners
