#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A random (version 4) UUID in its upper-case text form, from the secure
// random source; nothing when that source fails.
std::optional<std::string> randomUuidString();

// Whether the text is a UUID in the 8-4-4-4-12 hexadecimal form.
bool isUuidString(std::string_view text);

}  // namespace platform
