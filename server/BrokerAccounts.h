#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerOptions;

// The broker accounts of the SDK's clients. Each account gets a random password the first
// time it is handed out and keeps it while the server runs.
//
// With --mqtt-password-file and --mqtt-acl-file the server owns the broker's password file and
// ACL: it writes them at start (the publisher's own account, --mqtt-user, may read and write
// every topic) and again whenever an account is new or its topics changed, each client account
// reading only its own topics. After each write it sends SIGHUP to the broker whose pid is in
// --mqtt-pid-file (mosquitto's pid_file), which makes it re-read both files. Thread-safe.
class BrokerAccounts {
  public:
    // Throws std::runtime_error when the files cannot be written.
    explicit BrokerAccounts(const ServerOptions& options);

    // The account's password, after the broker has been told of it; nothing when its files
    // could not be written (logged).
    std::optional<std::string> passwordFor(const std::string& name,
                                           const std::vector<std::string>& readableTopics);

  private:
    struct Account {
        std::string password;
        std::string passwordLine;  // "name:" and the salted hash the broker checks
        std::vector<std::string> topics;
    };

    bool managed() const;
    // Both files, then the broker's reload; false when a file could not be written (logged).
    bool publish();
    void signalBroker() const;
    static std::string passwordLine(const std::string& name, const std::string& password);

    const ServerOptions& options_;
    std::mutex mutex_;
    std::map<std::string, Account> accounts_;
};

}  // namespace server
