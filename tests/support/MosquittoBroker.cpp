#include "tests/support/MosquittoBroker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(10);
constexpr auto kPublishTimeout = std::chrono::seconds(10);
constexpr const char* kPublisherPassword = "publisher-password";

// The program in PATH, or in the sbin folders that a user's PATH often leaves out.
std::filesystem::path findProgram(const std::string& name) {
    std::vector<std::filesystem::path> folders;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream list(path);
        std::string folder;
        while (std::getline(list, folder, ':')) {
            folders.emplace_back(folder);
        }
    }
    // Appended last, so a program found through PATH wins over these folders.
    folders.insert(folders.end(), {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    for (const auto& folder : folders) {
        const auto candidate = folder / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    throw std::runtime_error(name + " is not installed (Debian package mosquitto)");
}

// A port of 127.0.0.1 that nothing listens on right now.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, which asks the kernel to choose a free port; getsockname then reads back
    // which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    // The port must be released here so that the broker can bind it.
    close(fd);
    return ntohs(address.sin_port);
}

// A plain TCP connect that is closed again at once; no MQTT is spoken, so it shows only that
// something listens on the port.
bool acceptsConnections(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Runs the program to its end with stdout and stderr into the file; answers its exit status.
int runToEnd(std::vector<std::string> arguments, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Appending keeps the output of earlier runs. If the file cannot be opened, the program still
    // runs with the streams it inherited.
    const int outputFd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t child = fork();
    if (child == 0) {
        if (outputFd >= 0) {
            dup2(outputFd, STDOUT_FILENO);
            dup2(outputFd, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (outputFd >= 0) {
        close(outputFd);
    }
    int status = 0;
    // -1 stands for a failed fork or an end by a signal. A program that could not be executed
    // gives 127 instead, so callers that compare with 0 catch both.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string currentUserName() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr) {
        throw std::runtime_error("the current user has no name");
    }
    return entry->pw_name;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // Opened first only to create the file with mode 0600, since ofstream has no way to set a
    // mode. The stream below then reopens the existing file, which keeps its permissions.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot write " + file.string());
    }
    close(fd);
    std::ofstream out(file, std::ios::trunc);
    out << text;
    // Flushing here brings a write error, such as a full disk, to light; the destructor would
    // swallow it.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// The publishing client's progress, set by libmosquitto's callbacks.
struct PublishProgress {
    // -1 until the broker has answered; then its CONNACK code, where 0 means accepted.
    int connectResult = -1;
    std::set<int> published;  // message ids; a QoS 0 one may be reported before its id is known
};

}  // namespace

MosquittoBroker::MosquittoBroker() : folder_(std::make_unique<TempDir>()) {}

MosquittoBroker::~MosquittoBroker() {
    stop();
}

void MosquittoBroker::addUser(const std::string& name, const std::string& password,
                              std::vector<std::string> readableTopics) {
    // The files are written only on the first start, so a user added later would never reach the
    // broker.
    if (port_ != 0) {
        throw std::logic_error("MosquittoBroker: users are added before the first start");
    }
    users_.push_back({name, password, std::move(readableTopics)});
}

// Writes everything the broker reads, using the current port_. For a user "reader" with password
// "pw" and topic "news/#", the password file gets "reader:pw" before hashing, and the ACL gets
// "user reader" followed by "topic read news/#".
void MosquittoBroker::writeFiles() {
    const auto& folder = folder_->path();
    std::string passwords = std::string(kPublisher) + ":" + kPublisherPassword + "\n";
    // The publisher may read and write every topic; users from addUser() get read access to their
    // listed topics only.
    std::string acl = std::string("user ") + kPublisher + "\ntopic readwrite #\n";
    for (const auto& user : users_) {
        passwords += user.name + ":" + user.password + "\n";
        acl += "\nuser " + user.name + "\n";
        for (const auto& topic : user.readable) {
            acl += "topic read " + topic + "\n";
        }
    }
    // Written afresh in plain text each time, because start() may call this again for another port
    // and -U expects unhashed entries.
    writeFile(folder / "passwords", passwords);
    // -U replaces each plain password by its salted hash, as the broker requires.
    if (runToEnd({findProgram("mosquitto_passwd").string(), "-U", (folder / "passwords").string()},
                 folder / "mosquitto_passwd.log") != 0) {
        throw std::runtime_error("mosquitto_passwd failed");
    }
    writeFile(folder / "acl", acl);
    writeFile(folder / "mosquitto.conf", "listener " + std::to_string(port_) + " 127.0.0.1\n" +
                                             "allow_anonymous false\n"
                                             "password_file " +
                                             (folder / "passwords").string() + "\n" + "acl_file " +
                                             (folder / "acl").string() + "\n" + "pid_file " +
                                             (folder / "pid").string() + "\n" +
                                             "persistence false\n"
                                             "log_dest stderr\n"
                                             "log_type all\n"
                                             "connection_messages true\n"
                                             // Started as root, mosquitto would switch to its own
                                             // user, which cannot read this folder.
                                             "user " +
                                             currentUserName() + "\n");
}

void MosquittoBroker::start() {
    if (running()) {
        return;
    }
    // The files already name this port, so they need no rewriting.
    if (port_ != 0) {  // a restart keeps its port, which its clients know
        launch();
        return;
    }
    // The free port can be taken by another test between the look-up and the broker's bind:
    // then the broker ends at once, and another port is tried.
    for (int attempt = 1;; ++attempt) {
        port_ = freeLoopbackPort();
        // Repeated for each attempt because the configuration contains the port number.
        writeFiles();
        try {
            launch();
            return;
        } catch (const std::runtime_error&) {
            // Gives up after the fifth port, or when the log holds no sign of a taken port,
            // because another port would not help then.
            if (attempt == 5 || log().find("Address already in use") == std::string::npos) {
                throw;
            }
        }
    }
}

// Starts the broker on the existing configuration and returns only once it accepts connections.
// Otherwise it throws with the log in the message.
void MosquittoBroker::launch() {
    std::vector<std::string> arguments{findProgram("mosquitto").string(), "-c",
                                       (folder_->path() / "mosquitto.conf").string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const auto logFile = folder_->path() / "broker.log";
    // Append mode keeps the log across restarts, so log() and logCount() cover all launches of
    // this object.
    const int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t child = fork();
    if (child == 0) {
        if (logFd >= 0) {
            dup2(logFd, STDERR_FILENO);
            dup2(logFd, STDOUT_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (logFd >= 0) {
        close(logFd);
    }
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    pid_ = child;
    if (!waitUntilListening()) {
        // A broker that is alive but not listening must be ended here, or it would linger after
        // the exception.
        stop();
        throw std::runtime_error("mosquitto did not start on port " + std::to_string(port_) +
                                 "; its log:\n" + log());
    }
}

// Polls every 10 ms until the broker listens, its process ends or the start timeout passes.
bool MosquittoBroker::waitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Looked at before the connection test, because another process holding the port would
        // accept a connection too. A failed execv also ends up here, as an exited child.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped, so its number may be given to another process and must not be
            // signalled later.
            pid_ = -1;
            return false;
        }
        if (acceptsConnections(port_)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Asks the broker to end with SIGTERM and falls back to SIGKILL after the stop timeout. The result
// is the raw wait status, not an exit code: 0 for a normal exit with 0, 9 after the SIGKILL, and
// -1 when no broker was running.
int MosquittoBroker::stop() {
    if (!running()) {
        return -1;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    // WNOHANG answers 0 while the child is still alive, so the loop ends as soon as it has been
    // reaped.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return status;
}

// Ends the broker without giving it a chance to shut down, for tests of a sudden loss. The port
// and files stay, so start() can bring it back.
void MosquittoBroker::kill() {
    if (!running()) {
        return;
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string MosquittoBroker::publisherPassword() {
    return kPublisherPassword;
}

std::vector<std::string> MosquittoBroker::serverArguments() const {
    // Before the first start there is neither a port nor any of the files named below.
    if (port_ == 0) {
        throw std::logic_error("MosquittoBroker: serverArguments() after the first start");
    }
    const auto& folder = folder_->path();
    return {"--mqtt-port",          std::to_string(port_),
            "--mqtt-user",          kPublisher,
            "--mqtt-password",      kPublisherPassword,
            "--mqtt-password-file", (folder / "passwords").string(),
            "--mqtt-acl-file",      (folder / "acl").string(),
            "--mqtt-pid-file",      (folder / "pid").string()};
}

std::string MosquittoBroker::log() const {
    std::ifstream in(folder_->path() / "broker.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t MosquittoBroker::logCount(const std::string& text) const {
    const std::string all = log();
    std::size_t count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// Publishes one message over a connection of its own and returns once libmosquitto reports it as
// published. Every failure is thrown as std::runtime_error naming the topic.
void MosquittoBroker::publish(const std::string& topic, const std::string& payload, int qos,
                              bool retain) const {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });
    // Declared before the client, which holds a pointer to it, so that it outlives the client.
    PublishProgress progress;
    std::unique_ptr<mosquitto, void (*)(mosquitto*)> client(mosquitto_new(nullptr, true, &progress),
                                                            &mosquitto_destroy);
    if (!client) {
        throw std::runtime_error("cannot create the publishing client");
    }
    // With MQTT 3.1.1 the connect result is one of the codes that mosquitto_connack_string can
    // describe.
    mosquitto_int_option(client.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_username_pw_set(client.get(), kPublisher, kPublisherPassword);
    mosquitto_connect_callback_set(client.get(), [](mosquitto*, void* state, int result) {
        static_cast<PublishProgress*>(state)->connectResult = result;
    });
    mosquitto_publish_callback_set(client.get(), [](mosquitto*, void* state, int messageId) {
        static_cast<PublishProgress*>(state)->published.insert(messageId);
    });
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error("publishing to \"" + topic + "\" failed: " + what);
    };
    // Success here means only that the connection request went out; whether the broker accepts the
    // login arrives later through the callback.
    if (mosquitto_connect(client.get(), "127.0.0.1", port_, 60) != MOSQ_ERR_SUCCESS) {
        fail("no connection");
    }
    // One deadline covers both waits below, so a slow login leaves less time for the publish.
    const auto deadline = std::chrono::steady_clock::now() + kPublishTimeout;
    // No network thread is started, so the callbacks run inside these mosquitto_loop calls, on
    // this thread. Each call waits at most 100 ms, which keeps the deadline check regular.
    const auto runUntil = [&](const auto& done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                fail("timed out");
            }
            const int result = mosquitto_loop(client.get(), 100, 1);
            if (result != MOSQ_ERR_SUCCESS) {
                fail(mosquitto_strerror(result));
            }
        }
    };
    runUntil([&] { return progress.connectResult >= 0; });
    if (progress.connectResult != 0) {
        fail(mosquitto_connack_string(progress.connectResult));
    }
    int messageId = 0;
    const int result =
        mosquitto_publish(client.get(), &messageId, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), qos, retain);
    if (result != MOSQ_ERR_SUCCESS) {
        fail(mosquitto_strerror(result));
    }
    // For QoS 0 this means the message was sent; for 1 and 2 the broker has completed the
    // handshake. The id may already be in the set, in which case the loop is not entered.
    runUntil([&] { return progress.published.contains(messageId); });
    mosquitto_disconnect(client.get());
}

}  // namespace testsupport
