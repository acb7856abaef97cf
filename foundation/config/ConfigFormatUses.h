#pragma once

#include <span>
#include <string_view>

namespace sdk {

// One configuration format and the arguments the code passes to it, in order: one letter per
// argument, '@' an object (text, JSON value), 'd' an integer, 'f' a double
// (ConfigFormat::mismatch).
struct ConfigFormatUse {
    std::string_view entry;
    std::string_view arguments;
};

// Every format entry of the main configuration file that the code fills, with its arguments.
// Code that fills a format keeps its line here true; the configuration test checks the authored
// file against this list.
class ConfigFormatUses {
  public:
    static std::span<const ConfigFormatUse> all();
};

}  // namespace sdk
