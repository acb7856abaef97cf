// The safe formatter of configuration texts: any pattern with any arguments fills without fault,
// a compiled pattern fills exactly as the pattern does, and asking whether arguments fit never
// fails.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigFormat.h"
#include "fuzz/FuzzSupport.h"

// Reads the input as a pattern of up to 256 characters, then makes arguments until there are
// twelve or the bytes run out. The results of the mismatch calls are dropped, since there only a
// fault or an escaping exception counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string pattern = input.ConsumeRandomLengthString(256);
    std::vector<sdk::FormatArgument> arguments;
    // Gains one letter in the same step as each argument, so letters and arguments stay in one
    // order: a text, an integer and a double give "@df".
    std::string kinds;
    while (input.remaining_bytes() > 0 && arguments.size() < 12) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0:
                arguments.emplace_back(input.ConsumeRandomLengthString(32));
                kinds += '@';
                break;
            case 1:
                arguments.emplace_back(input.ConsumeIntegral<std::int64_t>());
                kinds += 'd';
                break;
            case 2:
                arguments.emplace_back(input.ConsumeIntegral<std::uint64_t>());
                kinds += 'd';
                break;
            case 3:
                arguments.emplace_back(input.ConsumeFloatingPoint<double>());
                kinds += 'f';
                break;
            case 4:
                arguments.emplace_back(input.ConsumeBool());
                kinds += 'd';
                break;
            default:
                // Malformed text throws nothing here but yields a discarded value, which becomes
                // an argument like any other.
                arguments.emplace_back(nlohmann::json::parse(input.ConsumeRandomLengthString(32),
                                                             nullptr, false, true));
                kinds += '@';
                break;
        }
    }
    const std::string filled = sdk::ConfigFormat::format(pattern, arguments);
    const sdk::ConfigFormat::Compiled compiled(pattern);
    fuzzing::require(compiled.format(arguments) == filled,
                     "a compiled pattern fills as the pattern does");
    sdk::ConfigFormat::mismatch(pattern, kinds);
    // Bytes remain only if the loop stopped at twelve arguments; otherwise the kinds passed here
    // are empty.
    sdk::ConfigFormat::mismatch(pattern, input.ConsumeRemainingBytesAsString());
    return 0;
}
