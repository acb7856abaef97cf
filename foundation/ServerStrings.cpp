/*
 * Ties a JSON key name to its ServerStrings member in a table built on first use, and serves the
 * configured key map.
 */
#include "foundation/ServerStrings.h"

#include "foundation/SDKConfig.h"

namespace sdk {

const FieldTable<ServerStrings>& ServerStrings::fields() {
    static const FieldTable<ServerStrings> table{
        {"channelPlatformCode", &ServerStrings::channelPlatformCode},
    };
    return table;
}

const nlohmann::json& ServerStrings::keyMapping() {
    return SDKConfig::shared().strings().serverStringsKeyMap;
}

}  // namespace sdk
