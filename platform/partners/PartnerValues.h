#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::partners {

// Small pieces of the addresses and values the partner clients make.

// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~"), for a value
// placed in an address's query.
std::string percentEncoded(std::string_view text);
// Lower-case hex of fresh bytes from the secure random source; empty when it fails.
std::string randomHex(std::size_t byteCount);
// The text under the key of a partner's answer, taking a whole number in its decimal form (ids
// come either way); empty for anything else.
std::string idTextAt(const nlohmann::json& answer, const std::string& key);

}  // namespace platform::partners
