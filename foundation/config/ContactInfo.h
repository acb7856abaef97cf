#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The contact settings of the feature switches.
struct ContactInfo {
    std::optional<std::string> facebookPageId;
    std::optional<std::string> vkCommunityId;
    // User agreement.
    std::optional<std::string> firstDocumentURL;
    // Privacy policy.
    std::optional<std::string> secondDocumentURL;
    // Turned into a URL by UIStyleConfig::contactURLFormat1.
    std::optional<std::string> contact1;
    // Turned into a URL by UIStyleConfig::contactURLFormat2.
    std::optional<std::string> contact2;
    // The third customer-service contact.
    std::optional<std::string> url;

    static const FieldTable<ContactInfo>& fields();
    // The configured key map, CoreStringTable::contactInfoKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
