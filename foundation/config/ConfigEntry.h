#pragma once

#include <optional>
#include <string>

namespace sdk {

// A configuration entry as text: the empty text when the configuration leaves it out. For
// keys and formats, where an absent entry simply matches or fills nothing.
inline std::string entryText(const std::optional<std::string>& entry) {
    return entry.value_or("");
}

}  // namespace sdk
