#include "core/interfaces/PushMessageModel.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<PushMessageModel>& PushMessageModel::fields() {
    static const FieldTable<PushMessageModel> table{
        {"type", &PushMessageModel::type},
        {"text", &PushMessageModel::text},
        {"repeatCount", &PushMessageModel::repeatCount},
        {"topOffset", &PushMessageModel::topOffset},
        {"scrollDuration", &PushMessageModel::scrollDuration},
        {"backgroundAlpha", &PushMessageModel::backgroundAlpha},
        {"backgroundColor", &PushMessageModel::backgroundColor},
        {"textColor", &PushMessageModel::textColor},
        {"fontSize", &PushMessageModel::fontSize},
        {"extraText", &PushMessageModel::extraText},
        {"linkURL", &PushMessageModel::linkURL},
        {"buttons", &PushMessageModel::buttons},
        {"title", &PushMessageModel::title},
        {"action", &PushMessageModel::action},
        {"url", &PushMessageModel::url},
        {"reconnectDelay", &PushMessageModel::reconnectDelay},
    };
    return table;
}

const nlohmann::json& PushMessageModel::keyMapping() {
    return SDKConfig::shared().strings().pushMessageKeyMap;
}

}  // namespace sdk
