#include "foundation/config/ContactInfo.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<ContactInfo>& ContactInfo::fields() {
    static const FieldTable<ContactInfo> table{
        {"facebookPageId", &ContactInfo::facebookPageId},
        {"vkCommunityId", &ContactInfo::vkCommunityId},
        {"firstDocumentURL", &ContactInfo::firstDocumentURL},
        {"secondDocumentURL", &ContactInfo::secondDocumentURL},
        {"contact1", &ContactInfo::contact1},
        {"contact2", &ContactInfo::contact2},
        {"url", &ContactInfo::url},
    };
    return table;
}

const nlohmann::json& ContactInfo::keyMapping() {
    return SDKConfig::shared().strings().contactInfoKeyMap;
}

}  // namespace sdk
