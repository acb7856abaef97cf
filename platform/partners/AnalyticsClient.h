#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerService.h"

namespace platform::partners {

// The analytics partner's client: configured once, events with parameters, an on-device
// conversion measure from a phone number, and the app instance id. Main thread.
class AnalyticsClient {
  public:
    // Log levels of the client's own log lines.
    enum class LogLevel { debug = 0, info = 1, notice = 2, error = 3 };

    static constexpr const char* kVersion = "11.3.0";
    explicit AnalyticsClient(PartnerService::Settings settings);

    // Only the first call does anything.
    void configure();
    bool isConfigured() const { return configured_; }
    void setLogLevel(LogLevel level);
    LogLevel logLevel() const { return logLevel_; }
    void logEvent(std::string name, nlohmann::json parameters);
    // The same with the parameters made later, on a worker, by `makeParameters` (run once), so the
    // caller's thread builds no JSON for them.
    template <class MakeParameters>
    void logEventDeferred(std::string name, MakeParameters makeParameters) {
        service_.callEventDeferred(std::move(name), "parameters", std::move(makeParameters));
    }
    void measureConversion(const std::string& phoneNumber);
    // Made on first use and kept in the container; empty when it can be neither read nor kept.
    std::string appInstanceId() const;

    PartnerService& service() { return service_; }

  private:
    PartnerService service_;
    bool configured_ = false;
    LogLevel logLevel_ = LogLevel::notice;
};

}  // namespace platform::partners
