#include "foundation/logging/ScrambledLine.h"

#include <cstdint>
#include <span>

#include "foundation/Base64.h"
#include "foundation/KeyPrefixedXor.h"
#include "foundation/logging/Utf8.h"

namespace sdk {

std::optional<std::string> ScrambledLine::encoded(std::string_view line) {
    if (line.empty()) {
        return std::nullopt;
    }
    const auto masked = KeyPrefixedXor::encoded(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    if (!masked) {
        return std::nullopt;
    }
    return Base64::encoded(*masked);
}

std::optional<std::string> ScrambledLine::decoded(std::string_view stored) {
    const auto bytes = Base64::decoded(stored);
    if (!bytes || bytes->size() <= KeyPrefixedXor::kKeyLength) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> plain = KeyPrefixedXor::decoded(*bytes);
    std::string text(plain.begin(), plain.end());
    if (!Utf8::isValid(text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace sdk
