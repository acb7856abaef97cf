#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

class SessionStore;

// Where the SDK's life events reach the partner modules: it sets the adapters up each time init
// ends, reports a login or a registration each time a user is logged in, and fans out the pay
// start, completed purchases, the game's own events, the launch options and opened URLs. Every
// switch, key and event name is read from the configuration store at the moment of the call, and
// every call goes through the partner bridges, so an absent partner is silently skipped. The hub
// keeps no state of its own besides what install() hands it.
class TrackingHub {
  public:
    // What the hub needs from the layers above it.
    struct Hooks {
        // Ends the SDK session (the channel platform logged the player out).
        std::function<void()> endSession;
        // Hands a value the extra attribution module reports to the server.
        std::function<void(const nlohmann::json& value)> uploadAttributionValue;
    };

    // Observes the init and login notifications for the life of the process; a second call
    // replaces the hooks and the session store and adds no second observer.
    static void install(Hooks hooks, SessionStore& sessions);

    static void handleInitNotification(const nlohmann::json& object);
    static void handleLoginNotification(const nlohmann::json& object);
    static void trackLogin();

    static void didFinishLaunching(const nlohmann::json& launchOptions,
                                   const nlohmann::json& connectionOptions);
    // Always true.
    static bool handleOpenURL(const std::optional<std::string>& url, const nlohmann::json& options,
                              const nlohmann::json& urlContexts);
    static void trackPayStart();
    static void trackPurchase(const std::string& order, const std::string& currency, double price);

    static void trackFacebookEvent(const std::string& name, const nlohmann::json& params);
    static void trackAppsFlyerEvent(const std::string& name, const nlohmann::json& params);
    static void trackFirebaseEvent(const std::string& name, const nlohmann::json& params);
    static void trackExtraAttributionEvent(const std::string& name, const nlohmann::json& params);
};

}  // namespace sdk
