#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

// A real mosquitto broker as a child process, listening on a free port of 127.0.0.1, with
// anonymous clients refused, a generated password file and an ACL that lets each user read
// only the topics it was given. A user named kPublisher may write every topic; publish() uses
// it. The broker logs everything it does (log_type all) to a file that log() reads.
//
//   MosquittoBroker broker;
//   broker.addUser("alice", "secret", {"push/alice/#"});
//   broker.start();                // throws with the broker's log when it cannot start
//   broker.port();
//   broker.publish("push/alice/news", "{}");
//   broker.kill();                 // SIGKILL, as a crash; start() again takes the same port
//   broker.stop();                 // SIGTERM; also done by the destructor
//
// A publisher-server started with serverArguments() keeps the broker's accounts itself: it
// rewrites the password file and ACL (the users added here are then gone) and makes the
// broker re-read them.
class MosquittoBroker {
  public:
    static constexpr const char* kPublisher = "publisher";

    MosquittoBroker();
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // Before the first start(). Topic patterns follow the ACL file's syntax ("push/alice/#").
    void addUser(const std::string& name, const std::string& password,
                 std::vector<std::string> readableTopics);

    void start();
    // SIGTERM, then SIGKILL after ten seconds; answers waitpid's status (-1 when not running).
    int stop();
    // SIGKILL: the broker ends without closing its clients' sessions politely.
    void kill();
    bool running() const { return pid_ > 0; }

    pid_t pid() const { return pid_; }
    // Chosen by the first start() and kept, so that clients can reconnect after a restart.
    int port() const { return port_; }
    std::string log() const;
    // How many times the text stands in the broker's log.
    std::size_t logCount(const std::string& text) const;
    // The password of kPublisher.
    static std::string publisherPassword();
    // After the first start(): publisher-server's options that name this broker, the
    // publisher's account, and the password file, ACL and pid file the broker reads.
    std::vector<std::string> serverArguments() const;

    // Connects as kPublisher, publishes and disconnects; returns once the broker has
    // acknowledged a QoS 1 or 2 message (or a QoS 0 one is sent). Throws std::runtime_error
    // when that fails.
    void publish(const std::string& topic, const std::string& payload, int qos = 1,
                 bool retain = false) const;

  private:
    struct User {
        std::string name;
        std::string password;
        std::vector<std::string> readable;
    };

    void writeFiles();
    // Starts the broker on port_ and waits until it listens; throws with its log when not.
    void launch();
    bool waitUntilListening();

    std::unique_ptr<TempDir> folder_;
    std::vector<User> users_;
    std::string publisherPassword_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
