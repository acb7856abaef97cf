#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

// What every fuzz target shares: the input as bytes or text, and a check that stops the run
// with a message when a property of the code under test does not hold (libFuzzer keeps the input
// that stopped it).
namespace fuzzing {

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view textOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The code under test reports bad input on std::cerr, once per input; the sanitizers' reports go
// to the file descriptor itself and still show.
inline void silenceReports() {
    std::cerr.rdbuf(nullptr);
}

inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// How deep containers nest in the value: 0 for a scalar, 1 for an array of scalars.
inline std::size_t nestingDepth(const nlohmann::json& value) {
    std::size_t deepest = 0;
    if (value.is_structured()) {
        for (const auto& element : value) {
            deepest = std::max(deepest, nestingDepth(element));
        }
        return deepest + 1;
    }
    return deepest;
}

}  // namespace fuzzing
