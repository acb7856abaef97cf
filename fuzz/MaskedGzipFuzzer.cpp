// Request and answer bodies: a masked gzip stream from the network, restored and inflated under
// a limit; and any bytes, masked and restored, come back as they were.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/encoding/Gzip.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kOutputLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    if (const auto restored = sdk::Gzip::headerRestored(input, kOutputLimit)) {
        fuzzing::require(restored->size() <= kOutputLimit, "restored output stays under its limit");
    }
    if (const auto inflated = sdk::Gzip::gunzipped(input, kOutputLimit)) {
        fuzzing::require(inflated->size() <= kOutputLimit, "inflated output stays under its limit");
    }

    // Input that is gzip already is sent as it is, so only other bytes come back as themselves.
    if (sdk::Gzip::isGzipped(input)) {
        return 0;
    }
    if (const auto masked = sdk::Gzip::headerMasked(input)) {
        const auto restored = sdk::Gzip::headerRestored(*masked, size + 1);
        fuzzing::require(restored.has_value(), "a masked body restores");
        fuzzing::require(std::equal(restored->begin(), restored->end(), input.begin(), input.end()),
                         "a masked body restores to its bytes");
    }
    return 0;
}
