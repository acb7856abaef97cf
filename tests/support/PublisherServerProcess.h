#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace testsupport {

// The built publisher-server as a child process on a free port of 127.0.0.1, with its own
// database and log in a temporary folder, and helpers for its control API.
//
//   PublisherServerProcess server;   // or with Options
//   server.start();                  // throws with the server's log when it cannot start
//   server.baseUrl();                // "http://127.0.0.1:PORT"
//   server.queueFault("/api/v1/user/login", {{"kind", "status"}, {"status", 500}});
//   server.received("/api/v1/user/login");   // the decoded parameters of each request
//   server.stop();                   // also done by the destructor
class PublisherServerProcess {
  public:
    struct Options {
        std::filesystem::path executable = defaultExecutable();
        std::filesystem::path config = defaultConfig();
        std::vector<std::string> arguments;  // further options, e.g. {"--timestamp-window", "0"}
    };

    // The server this build made, and the configuration file of the repository.
    static std::filesystem::path defaultExecutable();
    static std::filesystem::path defaultConfig();

    PublisherServerProcess();
    explicit PublisherServerProcess(Options options);
    ~PublisherServerProcess();
    PublisherServerProcess(const PublisherServerProcess&) = delete;
    PublisherServerProcess& operator=(const PublisherServerProcess&) = delete;

    // Further options for the next start().
    void addArguments(const std::vector<std::string>& arguments) {
        options_.arguments.insert(options_.arguments.end(), arguments.begin(), arguments.end());
    }
    void start();
    // SIGTERM, then SIGKILL when it has not ended within ten seconds. Answers the exit status
    // as waitpid gives it (-1 when it was not running).
    int stop();
    bool running() const { return pid_ > 0; }

    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    std::string baseUrl() const;
    const std::filesystem::path& databasePath() const { return database_; }
    const std::filesystem::path& configPath() const { return options_.config; }
    std::string log() const;
    // The token the server printed at start, which the control API wants in X-Control-Token.
    const std::string& controlToken() const { return controlToken_; }
    // Content type and token, as every control request sends them.
    std::vector<std::string> controlHeaders() const;

    // A control-API call; throws std::runtime_error unless it answers 2xx with JSON.
    nlohmann::json control(const std::string& method, const std::string& name,
                           const nlohmann::json& body = nlohmann::json()) const;
    void queueFault(const std::string& path, nlohmann::json fault, int count = 1) const;
    // The requests received for the path (all paths when empty), oldest first; each has
    // "path", "params" (null when undecodable), "outcome" and "time".
    nlohmann::json received(const std::string& path = {}) const;
    std::string lastSmsCode(const std::string& phone) const;
    void patchInit(const nlohmann::json& patch) const;
    void patchFeatures(const nlohmann::json& patch) const;
    // A receipt signed as the local store signs them, of one purchase whose payment names the
    // order and the user, and that purchase's transaction id.
    struct MintedReceipt {
        std::string receipt;
        std::string transactionId;
    };
    MintedReceipt mintReceipt(const std::string& productId, const std::string& orderNumber,
                              const std::string& userId) const;
    // {transaction id: {"order_no", "count"}}: how often each transaction was delivered.
    nlohmann::json deliveries() const;
    void setOrderStatus(const std::string& orderNumber, int status) const;
    void expireTokens() const;
    void reset() const;

  private:
    Options options_;
    std::unique_ptr<TempDir> folder_;
    std::filesystem::path database_;
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string controlToken_;
};

}  // namespace testsupport
