#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerService.h"

namespace platform::partners {

// The attribution partner's client: the app's keys, a start that hands back the install's
// conversion record, events with values, and the install's device id. Main thread.
class AttributionClient {
  public:
    // The conversion record, or nothing when the start did not reach the partner.
    using StartCompletion = std::function<void(std::optional<nlohmann::json> conversion)>;

    static constexpr const char* kVersion = "6.2.0";
    explicit AttributionClient(PartnerService::Settings settings);

    void setDevKey(std::string key);
    void setAppId(std::string appId);
    void start(StartCompletion completion);
    void logEvent(std::string name, nlohmann::json values);
    // The same with the values made later, on a worker, by `makeValues` (run once), so the
    // caller's thread builds no JSON for them.
    template <class MakeValues>
    void logEventDeferred(std::string name, MakeValues makeValues) {
        service_.callEventDeferred(std::move(name), "values", std::move(makeValues));
    }
    // Made on first use and kept in the container; empty when it can be neither read nor kept.
    std::string deviceId() const;

    PartnerService& service() { return service_; }

  private:
    PartnerService service_;
    std::string devKey_;
    std::string appId_;
};

}  // namespace platform::partners
