#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ModelMapping.h"

namespace sdk {

// The server's feature switches from the init response. Only the switch the configuration
// store itself sets is declared here; the init-response handling adds the others.
struct FeatureSwitches {
    // Off: all log destinations are removed when init ends.
    bool loggingEnabled = false;

    static const FieldTable<FeatureSwitches>& fields();
    // The configured key map, CoreStringTable::featureSwitchesKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
