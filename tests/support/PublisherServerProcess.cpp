#include "tests/support/PublisherServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/LoopbackHttpClient.h"

namespace testsupport {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kStopTimeout = std::chrono::seconds(10);

// The rest of the line that starts with `prefix`, or nothing.
std::optional<std::string> lineValue(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    return std::nullopt;
}

// What the child writes up to and including the whole line that starts with `last`, or less
// when it ends or stays silent too long.
std::string readUntilLine(int fd, const std::string& last) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!lineValue(text.substr(0, text.rfind('\n') + 1), last)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

std::filesystem::path PublisherServerProcess::defaultExecutable() {
#ifdef PUBLISHER_SERVER_PATH
    return PUBLISHER_SERVER_PATH;
#else
    return {};
#endif
}

std::filesystem::path PublisherServerProcess::defaultConfig() {
    return std::filesystem::path(SDK_SOURCE_DIR) / "config" / "sdk-config.json";
}

PublisherServerProcess::PublisherServerProcess() : PublisherServerProcess(Options{}) {}

PublisherServerProcess::PublisherServerProcess(Options options)
    : options_(std::move(options)), folder_(std::make_unique<TempDir>()) {
    database_ = folder_->path() / "server.db";
    logFile_ = folder_->path() / "server.log";
}

PublisherServerProcess::~PublisherServerProcess() {
    stop();
}

void PublisherServerProcess::start() {
    if (running()) {
        return;
    }
    if (options_.executable.empty() || !std::filesystem::exists(options_.executable)) {
        throw std::runtime_error("no publisher-server at \"" + options_.executable.string() + "\"");
    }
    std::vector<std::string> arguments{
        options_.executable.string(), "--port", "0", "--db", database_.string(), "--config",
        options_.config.string()};
    arguments.insert(arguments.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int outputPipe[2];
    if (pipe2(outputPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const int logFd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t child = fork();
    if (child == 0) {
        dup2(outputPipe[1], STDOUT_FILENO);
        if (logFd >= 0) {
            dup2(logFd, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(outputPipe[1]);
    if (logFd >= 0) {
        close(logFd);
    }
    if (child < 0) {
        close(outputPipe[0]);
        throw std::runtime_error("fork failed");
    }
    pid_ = child;
    const std::string output = readUntilLine(outputPipe[0], "listening ");
    close(outputPipe[0]);
    const auto listening = lineValue(output, "listening 127.0.0.1:");
    const auto token = lineValue(output, "control-token ");
    if (!listening || !token) {
        stop();
        throw std::runtime_error("publisher-server did not start (\"" + output + "\"); its log:\n" +
                                 log());
    }
    port_ = std::stoi(*listening);
    controlToken_ = *token;
}

int PublisherServerProcess::stop() {
    if (!running()) {
        return -1;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    port_ = 0;
    controlToken_.clear();
    return status;
}

std::string PublisherServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> PublisherServerProcess::controlHeaders() const {
    return {"Content-Type: application/json", "X-Control-Token: " + controlToken_};
}

std::string PublisherServerProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json PublisherServerProcess::control(const std::string& method, const std::string& name,
                                               const nlohmann::json& body) const {
    const auto reply =
        LoopbackHttpClient::request(method, baseUrl() + "/_control/" + name,
                                    body.is_null() ? std::string() : body.dump(), controlHeaders());
    auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status < 200 || reply.status > 299 || json.is_discarded()) {
        throw std::runtime_error("control " + method + " " + name + " answered " +
                                 std::to_string(reply.status) + " " + reply.errorText + ": " +
                                 reply.body);
    }
    return json;
}

void PublisherServerProcess::queueFault(const std::string& path, nlohmann::json fault,
                                        int count) const {
    fault["path"] = path;
    fault["count"] = count;
    control("POST", "faults", fault);
}

nlohmann::json PublisherServerProcess::received(const std::string& path) const {
    return control("GET", path.empty() ? "received" : "received?path=" + path)["requests"];
}

std::string PublisherServerProcess::lastSmsCode(const std::string& phone) const {
    return control("GET", "sms?phone=" + phone)["code"].get<std::string>();
}

void PublisherServerProcess::patchInit(const nlohmann::json& patch) const {
    control("POST", "init", patch);
}

void PublisherServerProcess::patchFeatures(const nlohmann::json& patch) const {
    control("POST", "features", patch);
}

PublisherServerProcess::MintedReceipt PublisherServerProcess::mintReceipt(
    const std::string& productId, const std::string& orderNumber, const std::string& userId) const {
    const nlohmann::json minted =
        control("POST", "receipts",
                {{"product_id", productId}, {"order_no", orderNumber}, {"user_id", userId}});
    return {minted["receipt"].get<std::string>(), minted["transaction_id"].get<std::string>()};
}

nlohmann::json PublisherServerProcess::deliveries() const {
    return control("GET", "deliveries")["deliveries"];
}

void PublisherServerProcess::setOrderStatus(const std::string& orderNumber, int status) const {
    control("POST", "order-status", {{"order_no", orderNumber}, {"status", status}});
}

void PublisherServerProcess::expireTokens() const {
    control("POST", "expire-tokens", nlohmann::json::object());
}

void PublisherServerProcess::reset() const {
    control("POST", "reset", nlohmann::json::object());
}

}  // namespace testsupport
