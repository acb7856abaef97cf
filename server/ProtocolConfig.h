#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The SDK's plain configuration file, read for every path, key and status value the protocol
// uses, so the server and the client always agree on the wire names.
class ProtocolConfig {
  public:
    // Throws ConfigError when the file cannot be read, is not a JSON object, or lacks an entry
    // the server needs.
    static ProtocolConfig load(const std::filesystem::path& file);
    explicit ProtocolConfig(nlohmann::json root);

    // A text entry of the main table; throws ConfigError when it is missing or not a text.
    std::string text(std::string_view entry) const;
    // The JSON key that a key map entry gives a model property ("userAccountKeyMap", "userId").
    std::string field(std::string_view keyMap, std::string_view property) const;
    // Every JSON key of a key map, in the map's order.
    std::vector<std::string> jsonKeys(std::string_view keyMap) const;
    // The server path of an endpoint property ("guestLoginPath" -> "/api/v1/user/guest-login").
    std::string endpointPath(std::string_view property) const;
    // The endpoint table as the init answer carries it: JSON key -> path.
    const nlohmann::json& endpointTable() const;
    // The path of the init call: what the host address format adds after the host.
    std::string initPath() const;
    // The name of the URL query parameter that carries the signature.
    std::string signatureParameter() const;

  private:
    const nlohmann::json& entry(std::string_view name) const;
    nlohmann::json root_;
};

}  // namespace server
