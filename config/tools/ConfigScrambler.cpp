// Writes a configuration file into the app bundle in key-prefixed XOR form, after checking that
// it holds a JSON object, so a broken file fails the build instead of the game.
//
//     config_scrambler INPUT.json OUTPUT

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/encoding/KeyPrefixedXor.h"
#include "platform/runtime/AtomicFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: config_scrambler INPUT.json OUTPUT\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const auto bytes = platform::AtomicFile::read(input);
    if (!bytes) {
        std::cerr << "config_scrambler: " << input << ": missing or unreadable\n";
        return 1;
    }
    try {
        if (!nlohmann::json::parse(*bytes).is_object()) {
            std::cerr << "config_scrambler: " << input << ": does not hold a JSON object\n";
            return 1;
        }
    } catch (const nlohmann::json::parse_error& error) {
        std::cerr << "config_scrambler: " << input << ": not valid JSON: " << error.what() << "\n";
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const auto scrambled = sdk::KeyPrefixedXor::encoded({data, bytes->size()});
    if (!scrambled) {
        std::cerr << "config_scrambler: no secure random key available\n";
        return 1;
    }
    const std::string_view out(reinterpret_cast<const char*>(scrambled->data()), scrambled->size());
    if (const auto error = platform::AtomicFile::write(output, out)) {
        std::cerr << "config_scrambler: " << output << ": " << error->message << "\n";
        return 1;
    }
    return 0;
}
