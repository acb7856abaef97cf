#include "core/interfaces/RoleInfo.h"

#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {

bool RoleInfo::isIncomplete() const {
    for (const auto* text : {&serverName, &serverId, &roleId, &roleName, &roleLevel}) {
        if (isEmptyText(*text)) {
            return true;
        }
    }
    return false;
}

const FieldTable<RoleInfo>& RoleInfo::fields() {
    static const FieldTable<RoleInfo> table{
        {"serverName", &RoleInfo::serverName}, {"serverId", &RoleInfo::serverId},
        {"roleId", &RoleInfo::roleId},         {"roleName", &RoleInfo::roleName},
        {"roleLevel", &RoleInfo::roleLevel},   {"extra", &RoleInfo::extra},
    };
    return table;
}

const nlohmann::json& RoleInfo::keyMapping() {
    return SDKConfig::shared().strings().roleInfoKeyMap;
}

}  // namespace sdk
