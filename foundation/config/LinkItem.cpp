#include "foundation/config/LinkItem.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<LinkItem>& LinkItem::fields() {
    static const FieldTable<LinkItem> table{
        {"enabled", &LinkItem::enabled},
        {"title", &LinkItem::title},
        {"number", &LinkItem::number},
        {"url", &LinkItem::url},
    };
    return table;
}

const nlohmann::json& LinkItem::keyMapping() {
    return SDKConfig::shared().strings().linkItemKeyMap;
}

}  // namespace sdk
