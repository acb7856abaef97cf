#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The command line of publisher-server.
struct ServerOptions {
    int port = 0;  // 0: any free port
    std::filesystem::path database;
    std::filesystem::path config;
    // The local store's configuration, whose receiptKey the store signs receipts with; by
    // default StoreConfiguration.json beside the configuration file.
    std::filesystem::path storeConfig;
    long timestampWindowSeconds = 300;  // 0 turns the check off
    long tokenLifetimeSeconds = 30L * 24 * 3600;
    std::string mqttHost = "127.0.0.1";
    int mqttPort = 1883;
    // The publisher's own broker account; anonymous when the user is empty.
    std::string mqttUser;
    std::string mqttPassword;
    // The broker's password file and ACL, which this server then keeps (BrokerAccounts), and
    // the file where the broker writes its pid, to be told to re-read them. All empty: the
    // broker's accounts are set up elsewhere.
    std::filesystem::path mqttPasswordFile;
    std::filesystem::path mqttAclFile;
    std::filesystem::path mqttPidFile;

    // Nothing and a message in `error` when the arguments do not make a usable set.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments,
                                              std::string& error);
    static const char* usage();
};

}  // namespace server
