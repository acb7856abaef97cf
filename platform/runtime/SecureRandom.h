#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Bytes from the system's cryptographically secure random source.
// Answers nothing when the source fails; callers must not fall back to a weak one.
std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count);
// Fills the buffer; answers false when the source fails.
bool fillSecureRandom(std::uint8_t* buffer, std::size_t count);

}  // namespace platform
