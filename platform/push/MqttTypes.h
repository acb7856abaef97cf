#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace platform {

// MQTT's delivery guarantees, with the protocol's numbers.
enum class MqttQos { atMostOnce = 0, atLeastOnce = 1, exactlyOnce = 2 };

// The QoS of a protocol number; nothing for a number MQTT does not define.
std::optional<MqttQos> mqttQosFromNumber(long number);

// Topic filter -> requested QoS.
using MqttSubscriptions = std::map<std::string, MqttQos>;

// Where a broker is and who this client is to it. The connection is plain TCP.
struct MqttConnectionData {
    // A keep-alive outside this range (including 0, which would turn it off) is replaced by
    // kDefaultKeepAlive.
    static constexpr int kMinKeepAlive = 5;
    static constexpr int kMaxKeepAlive = 65535;
    static constexpr int kDefaultKeepAlive = 60;

    std::string host;
    int port = 0;  // 1..65535; any other value does not connect
    std::string user;
    std::string password;
    std::string clientId;               // empty: the broker assigns one
    int keepAlive = kDefaultKeepAlive;  // seconds

    int effectiveKeepAlive() const;
    bool hasValidPort() const { return port >= 1 && port <= 65535; }

    friend bool operator==(const MqttConnectionData&, const MqttConnectionData&) = default;
};

// The bounds a session keeps to. The defaults are those the push channel asks for.
struct MqttSessionLimits {
    // QoS 1 and 2 messages this client has in flight towards the broker at once.
    unsigned windowSize = 16;
    // Received messages waiting for the delegate, and their payload bytes together. A payload
    // larger than maxBytes is dropped on arrival.
    std::size_t maxMessages = 1024;
    std::size_t maxBytes = 64 * 1024 * 1024;
    // Reconnect delays: the first, doubling after each failure up to the maximum.
    std::chrono::milliseconds firstReconnectDelay{1000};
    std::chrono::milliseconds maxReconnectDelay{64000};
};

// A message as it arrived. The payload holds the raw bytes.
struct MqttMessage {
    std::string topic;
    std::string payload;
    MqttQos qos = MqttQos::atMostOnce;
    bool retained = false;
};

// What the session itself reports, in the domain "platform.mqtt".
struct MqttSessionError {
    static constexpr const char* domain = "platform.mqtt";
    enum Code : long {
        invalidPort = 1,
        connectFailed = 2,  // no connection could be made
        refused = 3,        // the broker refused the connect (bad credentials, ...)
        connectionLost = 4,
        payloadTooLarge = 5,     // a received message was dropped
        queueFull = 6,           // a received message was dropped
        invalidTopic = 7,        // a subscription that is no valid topic filter
        subscriptionFailed = 8,  // a (un)subscription was not sent, or the broker refused it
        callbackFailed = 9,      // a callback threw (the delegate's or the manager's own)
    };
};

}  // namespace platform
