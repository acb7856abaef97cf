/*
 * Describes how ServerStrings is filled from JSON: one table ties field names to members, and a
 * configured map supplies the key mapping. The names live in code while the map comes from the
 * string table, so the two must agree on the field names.
 */
#include "foundation/config/ServerStrings.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

// Built once, on first use, and shared by later callers. A new member needs its own row here,
// since nothing derives the rows from the struct; the quoted name is plain text that the compiler
// does not check against the member.
const FieldTable<ServerStrings>& ServerStrings::fields() {
    static const FieldTable<ServerStrings> table{
        {"extraAttributionRegisterEvent", &ServerStrings::extraAttributionRegisterEvent},
        {"extraAttributionLoginEvent", &ServerStrings::extraAttributionLoginEvent},
        {"extraAttributionPayStartEvent", &ServerStrings::extraAttributionPayStartEvent},
        {"extraAttributionPurchaseEvent", &ServerStrings::extraAttributionPurchaseEvent},
        {"extraAttributionToken", &ServerStrings::extraAttributionToken},
        {"extraAttributionOption", &ServerStrings::extraAttributionOption},
        {"appsFlyerDevKey", &ServerStrings::appsFlyerDevKey},
        {"appsFlyerAppId", &ServerStrings::appsFlyerAppId},
        {"appsFlyerStartValue", &ServerStrings::appsFlyerStartValue},
        {"appsFlyerPayStartEvent", &ServerStrings::appsFlyerPayStartEvent},
        {"appsFlyerPurchaseEvent", &ServerStrings::appsFlyerPurchaseEvent},
        {"firebasePayStartEvent", &ServerStrings::firebasePayStartEvent},
        {"firebaseLaunchEvent", &ServerStrings::firebaseLaunchEvent},
        {"firebasePurchaseEvent", &ServerStrings::firebasePurchaseEvent},
        {"facebookPayStartEvent", &ServerStrings::facebookPayStartEvent},
        {"facebookPurchaseEvent", &ServerStrings::facebookPurchaseEvent},
        {"vkClientId", &ServerStrings::vkClientId},
        {"vkClientSecret", &ServerStrings::vkClientSecret},
        {"rewardedAdSdkKey", &ServerStrings::rewardedAdSdkKey},
        {"rewardedAdUnitId", &ServerStrings::rewardedAdUnitId},
        {"channelPlatformCode", &ServerStrings::channelPlatformCode},
    };
    return table;
}

// Returns a reference into the loaded string table, not a copy; the first call may trigger that
// load.
const nlohmann::json& ServerStrings::keyMapping() {
    return SDKConfig::shared().strings().serverStringsKeyMap;
}

}  // namespace sdk
