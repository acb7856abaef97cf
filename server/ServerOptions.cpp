#include "server/ServerOptions.h"

#include <charconv>
#include <map>

namespace server {
namespace {

std::optional<long> parseNumber(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* ServerOptions::usage() {
    return "usage: publisher-server --config FILE --db FILE [--port N] [--timestamp-window "
           "SECONDS]\n"
           "                        [--token-lifetime SECONDS] [--mqtt-host HOST] [--mqtt-port N]\n"
           "                        [--mqtt-user NAME] [--mqtt-password TEXT]\n"
           "                        [--mqtt-password-file FILE --mqtt-acl-file FILE\n"
           "                         [--mqtt-pid-file FILE]]\n"
           "                        [--store-config FILE]\n"
           "Listens on 127.0.0.1; --port 0 (the default) takes a free port. Standard output gets\n"
           "\"control-token TOKEN\" (send it in X-Control-Token to /_control/) and then\n"
           "\"listening 127.0.0.1:PORT\" once connections are taken; the log goes to standard "
           "error.\n"
           "With --mqtt-password-file and --mqtt-acl-file the server writes the broker's accounts\n"
           "there (the publisher's and one per client it hands connection data to) and sends\n"
           "SIGHUP to the pid in --mqtt-pid-file after each change.\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= arguments.size()) {
            error = "unexpected argument " + name;
            return std::nullopt;
        }
        values[name] = arguments[++i];
    }
    ServerOptions options;
    for (const auto& [name, value] : values) {
        if (name == "--port" || name == "--mqtt-port") {
            auto number = parseNumber(value, 0, 65535);
            if (!number) {
                error = name + " needs a port number, got " + value;
                return std::nullopt;
            }
            (name == "--port" ? options.port : options.mqttPort) = static_cast<int>(*number);
        } else if (name == "--timestamp-window" || name == "--token-lifetime") {
            auto number =
                parseNumber(value, name == "--token-lifetime" ? 1 : 0, 10L * 365 * 24 * 3600);
            if (!number) {
                error = name + " needs a number of seconds, got " + value;
                return std::nullopt;
            }
            (name == "--timestamp-window" ? options.timestampWindowSeconds
                                          : options.tokenLifetimeSeconds) = *number;
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--config") {
            options.config = value;
        } else if (name == "--store-config") {
            options.storeConfig = value;
        } else if (name == "--mqtt-host") {
            options.mqttHost = value;
        } else if (name == "--mqtt-user") {
            options.mqttUser = value;
        } else if (name == "--mqtt-password") {
            options.mqttPassword = value;
        } else if (name == "--mqtt-password-file") {
            options.mqttPasswordFile = value;
        } else if (name == "--mqtt-acl-file") {
            options.mqttAclFile = value;
        } else if (name == "--mqtt-pid-file") {
            options.mqttPidFile = value;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (options.database.empty() || options.config.empty()) {
        error = "--db and --config are required";
        return std::nullopt;
    }
    if (options.mqttPasswordFile.empty() != options.mqttAclFile.empty() ||
        (!options.mqttPidFile.empty() && options.mqttPasswordFile.empty())) {
        error =
            "--mqtt-password-file and --mqtt-acl-file come together, and --mqtt-pid-file "
            "only with them";
        return std::nullopt;
    }
    if (!options.mqttPasswordFile.empty() &&
        (options.mqttUser.empty() || options.mqttPassword.empty() ||
         options.mqttUser.find_first_of(":\r\n") != std::string::npos ||
         options.mqttPassword.find_first_of("\r\n") != std::string::npos)) {
        error =
            "a server that keeps the broker's accounts needs --mqtt-user (without ':') and "
            "--mqtt-password on one line each";
        return std::nullopt;
    }
    if (options.storeConfig.empty()) {
        options.storeConfig = options.config.parent_path() / "StoreConfiguration.json";
    }
    return options;
}

}  // namespace server
