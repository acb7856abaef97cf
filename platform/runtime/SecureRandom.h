#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Bytes from a cryptographically secure generator: OpenSSL's DRBG, seeded by the system.
// Answers nothing when the source fails; callers must not fall back to a weak one.
//
// Small draws (keys, ids, nonces) come from a per-thread block the generator fills 16 KiB at a
// time, since each call into the generator costs about a microsecond whatever its size. Every
// byte is handed out once and wiped from the block as it goes. A process forked from this one
// throws the blocks it inherited away before its first draw, so parent and child never share a
// byte. Any thread.
std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count);
// Fills the buffer; answers false when the source fails.
bool fillSecureRandom(std::uint8_t* buffer, std::size_t count);
// Fills the buffer straight from the system's generator (getrandom), for the seldom draw that
// should not set the user-space generator up on its thread; answers false when it fails. At
// most 256 bytes.
bool fillSystemRandom(std::uint8_t* buffer, std::size_t count);
// Sets the generator up now rather than at the first draw; answers false when it cannot be. The
// generator's clean-up runs at exit after the destructors of every static object made after
// this call, so an object that still draws while it is destroyed calls this before it is made.
bool prepareSecureRandom();

}  // namespace platform
