#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The partner keys and event names from the init response.
struct ServerStrings {
    // Event names and set-up strings of the extra attribution adapter.
    std::optional<std::string> extraAttributionRegisterEvent;
    std::optional<std::string> extraAttributionLoginEvent;
    std::optional<std::string> extraAttributionPayStartEvent;
    std::optional<std::string> extraAttributionPurchaseEvent;
    std::optional<std::string> extraAttributionToken;
    std::optional<std::string> extraAttributionOption;

    // AppsFlyer: set up only with a dev key and an app id.
    std::optional<std::string> appsFlyerDevKey;
    std::optional<std::string> appsFlyerAppId;
    std::optional<std::string> appsFlyerStartValue;
    std::optional<std::string> appsFlyerPayStartEvent;
    std::optional<std::string> appsFlyerPurchaseEvent;

    // Firebase event names.
    std::optional<std::string> firebasePayStartEvent;
    std::optional<std::string> firebaseLaunchEvent;
    std::optional<std::string> firebasePurchaseEvent;

    // Facebook event names.
    std::optional<std::string> facebookPayStartEvent;
    std::optional<std::string> facebookPurchaseEvent;

    // VK ID client credentials.
    std::optional<std::string> vkClientId;
    std::optional<std::string> vkClientSecret;

    // Rewarded ads: set up only with a key and an ad unit.
    std::optional<std::string> rewardedAdSdkKey;
    std::optional<std::string> rewardedAdUnitId;

    // Not empty: login, pay, role report and logout go through the channel platform.
    std::optional<std::string> channelPlatformCode;

    static const FieldTable<ServerStrings>& fields();
    // The configured key map, CoreStringTable::serverStringsKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
