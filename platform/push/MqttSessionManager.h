#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/push/HostResolver.h"
#include "platform/push/MqttInboundQueue.h"
#include "platform/push/MqttSessionDelegate.h"
#include "platform/push/MqttTypes.h"
#include "platform/runtime/Backoff.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"

struct mosquitto;
struct mosquitto_message;

namespace platform {

enum class MqttSessionState {
    starting,    // never asked to connect
    connecting,  // socket or CONNECT under way
    connected,   // the broker accepted the connect
    error,       // the last attempt failed or the connection was lost; a reconnect is scheduled
    closed,      // disconnect() was called
};

// One MQTT 3.1.1 client connection with a clean session, kept up on the main loop.
//
// libmosquitto runs without a thread of its own: its socket is watched on the main loop
// (reads, and writes while output is pending) and a one-second timer drives its keep-alive.
// A lost connection or a failed attempt is retried after a delay that starts at
// firstReconnectDelay and doubles up to maxReconnectDelay; a successful connect resets it. On
// every connect the manager subscribes to all of its subscriptions (a clean session starts with
// none); while connected, setSubscriptions() sends only the difference.
//
// Host names are looked up without blocking the main loop, and each of their addresses is tried
// in turn. The connection is plain TCP. Main thread only.
class MqttSessionManager {
  public:
    explicit MqttSessionManager(MqttSessionLimits limits = {});
    // Sends DISCONNECT when connected.
    ~MqttSessionManager();
    MqttSessionManager(const MqttSessionManager&) = delete;
    MqttSessionManager& operator=(const MqttSessionManager&) = delete;

    // Non-owning; the delegate must outlive the manager or be cleared first.
    void setDelegate(MqttSessionDelegate* delegate) { delegate_ = delegate; }

    // The subscriptions to hold from now on. Invalid topic filters are reported and left out.
    void setSubscriptions(const MqttSubscriptions& wanted);
    const MqttSubscriptions& subscriptions() const { return wanted_; }

    // Connects with the data, closing any connection with other data first. With the same data
    // while connecting or connected, nothing changes. A port outside 1..65535 makes no attempt:
    // the manager reports invalidPort and goes to Error (the reconnect asks the delegate again).
    void connect(const MqttConnectionData& data);
    // Closes the connection and stops reconnecting; connect() starts again.
    void disconnect();

    MqttSessionState state() const { return state_; }
    // The connection data of the last connect().
    const MqttConnectionData& data() const { return data_; }
    // The failure that put the manager in Error, until the next successful connect.
    const std::optional<Error>& lastError() const { return lastError_; }

  private:
    struct Handle;
    struct ConnectResult {
        int code;
    };
    struct DisconnectResult {
        int code;
    };
    struct SubscribeResult {
        int messageId;
        std::vector<int> granted;
    };

    // libmosquitto's callbacks only record what happened; settle() acts on it afterwards.
    static void onConnect(mosquitto*, void* self, int code) noexcept;
    static void onDisconnect(mosquitto*, void* self, int code) noexcept;
    static void onSubscribe(mosquitto*, void* self, int messageId, int count,
                            const int* granted) noexcept;
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message) noexcept;
    void admit(const mosquitto_message& message);

    void startAttempt();
    void connectToAddress();
    void socketReady(unsigned events);
    void keepAlive();
    void settle();
    void connected();
    // The socket closed: a lost connection or a failed attempt.
    void lose(const std::string& detail);
    void fail(Error error);
    void scheduleReconnect();
    void reconnect();
    void closeHandle(bool sayGoodbye);
    void watchSocket();
    void subscribeDifference(const MqttSubscriptions& wanted);
    void deliverMessages();
    void report(Error problem);
    // Runs the handler and catches what it throws; false when it destroyed this manager.
    template <typename Handler>
    bool guarded(const char* what, Handler&& handler);

    MqttSessionLimits limits_;
    MqttSessionDelegate* delegate_ = nullptr;
    MqttConnectionData data_;
    MqttSubscriptions wanted_;
    // Subscriptions sent on the current connection, and the SUBSCRIBE packets awaiting their
    // answer (message id -> topic).
    MqttSubscriptions held_;
    std::map<int, std::string> awaitingSubscribe_;
    MqttSessionState state_ = MqttSessionState::starting;
    std::optional<Error> lastError_;
    Backoff backoff_;
    MqttInboundQueue inbound_;
    bool delivering_ = false;

    HostResolver resolver_;
    // The addresses of the host, and the one being tried.
    std::vector<std::string> addresses_;
    std::size_t addressIndex_ = 0;
    std::unique_ptr<Handle> handle_;
    int watchedSocket_ = -1;
    FdWatch socketWatch_;
    Timer keepAliveTimer_;
    Timer reconnectTimer_;

    // What libmosquitto's callbacks recorded during the current call, in order; an Error is a
    // problem to report.
    std::vector<std::variant<ConnectResult, DisconnectResult, SubscribeResult, Error>> events_;

    // Cleared on destruction: a delegate call may destroy the manager.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
