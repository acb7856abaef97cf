/*
 * Reads the JSON configuration on the first call and hands every caller the same immutable log
 * texts, so tests compare against the configured markers and names.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/CoreStringTable.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/logging/LogTexts.h"

namespace logtest {

// The log texts of the configuration file the app ships.
inline std::shared_ptr<const sdk::LogTexts> shippedTexts() {
    static const auto texts = [] {
        const auto file =
            std::filesystem::path(__FILE__).parent_path() / "../../../config/sdk-config.json";
        const auto json = sdk::BundleResourceLoader::jsonAtPath(file);
        // Absent JSON is passed on as null, and strings that cannot be read become a default
        // table.
        const auto strings = sdk::modelFromJson<sdk::CoreStringTable>(json.value_or(nullptr));
        return std::make_shared<const sdk::LogTexts>(
            sdk::LogTexts::fromStrings(strings.value_or(sdk::CoreStringTable{})));
    }();
    return texts;
}

}  // namespace logtest
