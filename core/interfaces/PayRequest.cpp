#include "core/interfaces/PayRequest.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<PayRequest>& PayRequest::fields() {
    static const FieldTable<PayRequest> table{
        {"gameOrderNumber", &PayRequest::gameOrderNumber},
        {"productId", &PayRequest::productId},
        {"price", &PayRequest::price},
        {"productDescription", &PayRequest::productDescription},
        {"serverId", &PayRequest::serverId},
        {"roleId", &PayRequest::roleId},
        {"roleName", &PayRequest::roleName},
        {"roleLevel", &PayRequest::roleLevel},
        {"extraData", &PayRequest::extraData},
        {"serverOrderNumber", &PayRequest::serverOrderNumber},
        {"currency", &PayRequest::currency},
    };
    return table;
}

const nlohmann::json& PayRequest::keyMapping() {
    return SDKConfig::shared().strings().payRequestKeyMap;
}

}  // namespace sdk
