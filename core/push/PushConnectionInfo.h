#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"
#include "platform/push/MqttTypes.h"

namespace sdk {

// One topic of the connection data, checked: it has a name and a QoS MQTT defines.
struct PushTopic {
    std::string name;
    platform::MqttQos qos = platform::MqttQos::atMostOnce;
    // The kind the server gives it; topics of the configured foreground kind are left out
    // while the app is in the background.
    std::string kind;
};

// The broker and the topics the server hands out for this client, as the answer carries them.
struct PushConnectionInfo {
    std::optional<std::string> host;
    // Decimal text, as the server sends it.
    std::optional<std::string> port;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> clientId;
    long keepalive = 0;
    // Each with its name, QoS and kind under the configured keys.
    nlohmann::json topics;

    // The connection data, or nothing (and a log line) when the port is not a number in
    // 1..65535. A keep-alive outside 5..65535 is logged and replaced by 60.
    std::optional<platform::MqttConnectionData> connectionData() const;
    // The valid topics, in order; each entry without a name or with a QoS other than 0, 1 or 2
    // is logged and left out.
    std::vector<PushTopic> validTopics() const;

    static const FieldTable<PushConnectionInfo>& fields();
    // The configured key map, CoreStringTable::pushConnectionInfoKeyMap.
    static const nlohmann::json& keyMapping();
};

// Topic -> QoS for the topics, a later topic of the same name winning; topics of the left-out
// kind are skipped.
platform::MqttSubscriptions subscriptionsOf(const std::vector<PushTopic>& topics,
                                            const std::optional<std::string>& leftOutKind = {});

}  // namespace sdk
