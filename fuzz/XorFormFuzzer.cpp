// The key-prefixed XOR form of configuration files, images and log lines: any bytes decode
// without fault, in place as into a copy, JSON within the nesting bound, and the form of any
// bytes under a fresh key decodes back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/encoding/KeyPrefixedXor.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/BoundedJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sdk::KeyPrefixedXor;
    const std::span<const std::uint8_t> input(data, size);

    const std::vector<std::uint8_t> decoded = KeyPrefixedXor::decoded(input);
    std::vector<std::uint8_t> copy(input.begin(), input.end());
    const std::span<std::uint8_t> inPlace = KeyPrefixedXor::decodedInPlace(copy);
    fuzzing::require(std::equal(decoded.begin(), decoded.end(), inPlace.begin(), inPlace.end()),
                     "decoding in place gives what decoding into a copy gives");
    if (const auto json = KeyPrefixedXor::decodedJson(input)) {
        fuzzing::require(fuzzing::nestingDepth(*json) <= platform::BoundedJson::kDepthLimit,
                         "decoded JSON nests no deeper than the bound");
    }

    // The form of the input, under a fresh key, decodes back to it.
    std::vector<std::uint8_t> encoded(KeyPrefixedXor::kKeyLength + input.size());
    fuzzing::require(KeyPrefixedXor::encodeInto(input, encoded), "the secure source gives a key");
    const auto back = KeyPrefixedXor::decoded(encoded);
    fuzzing::require(std::equal(back.begin(), back.end(), input.begin(), input.end()),
                     "encoded bytes decode back");
    return 0;
}
