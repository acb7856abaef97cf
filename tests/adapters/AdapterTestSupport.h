#pragma once

// Partner adapters over real partner clients that post to publisher-server's partner endpoints,
// registered under the configured class names, and the tracking hub over a session store of the
// test's own container.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapters/AnalyticsAdapter.h"
#include "adapters/AttributionAdapter.h"
#include "adapters/TrackingHub.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/keychain/Keychain.h"
#include "platform/partners/AnalyticsClient.h"
#include "platform/partners/AttributionClient.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/platform/partners/PartnerTestSupport.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/SharedBundle.h"

namespace adaptertests {

using json = nlohmann::json;

inline const sdk::CoreStringTable& strings() {
    return sdk::SDKConfig::shared().strings();
}

inline void resetSharedConfig() {
    sdk::SDKConfig& config = sdk::SDKConfig::shared();
    config.setFeatureSwitches({});
    config.setServerStrings({});
    config.setInitState(sdk::InitState::idle);
    config.setLoginState(sdk::LoginState::none);
}

// What the endpoint of the partner received, as {call, arguments} in order.
inline std::vector<json> received(const testsupport::PublisherServerProcess& server,
                                  const std::string& partner) {
    std::vector<json> calls;
    for (const auto& record : partnertests::receivedBy(server, partner)) {
        calls.push_back({{"call", record["call"]}, {"arguments", record["body"]["arguments"]}});
    }
    return calls;
}

class PartnerSetup {
  public:
    explicit PartnerSetup(const testsupport::PublisherServerProcess& server)
        : attribution(std::make_shared<platform::partners::AttributionClient>(
              partnertests::settingsFor(server, "attribution"))),
          analytics(std::make_shared<platform::partners::AnalyticsClient>(
              partnertests::settingsFor(server, "analytics"))) {
        resetSharedConfig();
        sdk::AttributionAdapter::registerAs(attributionName(), attribution);
        sdk::AnalyticsAdapter::registerAs(analyticsName(), analytics);
        sdk::TrackingHub::install({}, sessions);
    }
    ~PartnerSetup() {
        platform::ClassRegistry::shared().unregisterClass(attributionName());
        platform::ClassRegistry::shared().unregisterClass(analyticsName());
        resetSharedConfig();
    }

    static std::string attributionName() {
        return sdk::entryText(strings().appsFlyerAdapterClassName);
    }
    static std::string analyticsName() {
        return sdk::entryText(strings().firebaseAdapterClassName);
    }

    // Waits until both clients' sends have reached the server.
    void drain() {
        platform::MainLoop::shared().runUntilIdle();
        attribution->service().channel().drain();
        analytics->service().channel().drain();
        platform::MainLoop::shared().runUntilIdle();
    }

    void storeUser(const std::string& id, bool isNewUser, long loginType,
                   const std::string& phone = "") {
        sdk::UserAccount user;
        user.userId = id;
        user.isNewUser = isNewUser;
        user.loginType = loginType;
        if (!phone.empty()) {
            user.phoneNumber = phone;
        }
        sessions.saveCurrentUser(user);
    }

    testsupport::ScopedContainer container;
    platform::UserDefaults defaults{container.path() / "defaults.json"};
    platform::Keychain keychain{container.path() / "Keychain"};
    sdk::SessionStore sessions{defaults, keychain};
    std::shared_ptr<platform::partners::AttributionClient> attribution;
    std::shared_ptr<platform::partners::AnalyticsClient> analytics;
};

}  // namespace adaptertests
