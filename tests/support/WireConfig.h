#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

// The repository's configuration file as publisher-server reads it: the names on the wire,
// independent of the SDK's tables. Read once.
class WireConfig {
  public:
    static const nlohmann::json& file();
    // A text entry; throws when there is none.
    static std::string text(const char* entry);
    // The server's path of an endpoint, by the endpoint's property name.
    static std::string serverPath(const std::string& property);
    // The type text of a server action code.
    static std::string actionType(long code);
};

}  // namespace testsupport
