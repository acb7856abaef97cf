#include "core/push/PushConnectionInfo.h"

#include <charconv>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"

namespace sdk {
namespace {

// The port of a decimal text with nothing around it, in 1..65535.
std::optional<int> portOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    int port = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, port);
    if (error != std::errc() || stop != end || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

}  // namespace

std::optional<platform::MqttConnectionData> PushConnectionInfo::connectionData() const {
    const auto& strings = SDKConfig::shared().strings();
    const auto number = portOf(port);
    if (!number) {
        SDK_LOG(LogLevels::kError, strings.pushPortLogText, port.value_or(""));
        return std::nullopt;
    }
    platform::MqttConnectionData data;
    data.host = host.value_or("");
    data.port = *number;
    data.user = user.value_or("");
    data.password = password.value_or("");
    data.clientId = clientId.value_or("");
    if (keepalive < platform::MqttConnectionData::kMinKeepAlive ||
        keepalive > platform::MqttConnectionData::kMaxKeepAlive) {
        SDK_LOG(LogLevels::kError, strings.pushKeepAliveLogText, keepalive);
        data.keepAlive = platform::MqttConnectionData::kDefaultKeepAlive;
    } else {
        data.keepAlive = static_cast<int>(keepalive);
    }
    return data;
}

std::vector<PushTopic> PushConnectionInfo::validTopics() const {
    const auto& strings = SDKConfig::shared().strings();
    std::vector<PushTopic> valid;
    if (!topics.is_array()) {
        return valid;
    }
    for (const auto& entry : topics) {
        const auto name = platform::textAt(entry, entryText(strings.pushTopicNameKey));
        const auto& qosValue = platform::valueAt(entry, entryText(strings.pushTopicQosKey));
        std::optional<platform::MqttQos> qos;
        if (qosValue.is_number_integer()) {
            qos = platform::mqttQosFromNumber(qosValue.get<long>());
        }
        if (!name || name->empty() || !qos) {
            SDK_LOG(LogLevels::kError, strings.pushTopicIgnoredLogText,
                    platform::BoundedJson::text(entry));
            continue;
        }
        valid.push_back(
            {*name, *qos,
             platform::textAt(entry, entryText(strings.pushTopicTypeKey)).value_or("")});
    }
    return valid;
}

const FieldTable<PushConnectionInfo>& PushConnectionInfo::fields() {
    static const FieldTable<PushConnectionInfo> table{
        {"host", &PushConnectionInfo::host},         {"port", &PushConnectionInfo::port},
        {"user", &PushConnectionInfo::user},         {"password", &PushConnectionInfo::password},
        {"clientId", &PushConnectionInfo::clientId}, {"keepalive", &PushConnectionInfo::keepalive},
        {"topics", &PushConnectionInfo::topics},
    };
    return table;
}

const nlohmann::json& PushConnectionInfo::keyMapping() {
    return SDKConfig::shared().strings().pushConnectionInfoKeyMap;
}

platform::MqttSubscriptions subscriptionsOf(const std::vector<PushTopic>& topics,
                                            const std::optional<std::string>& leftOutKind) {
    platform::MqttSubscriptions subscriptions;
    for (const auto& topic : topics) {
        if (leftOutKind && topic.kind == *leftOutKind) {
            continue;
        }
        subscriptions[topic.name] = topic.qos;
    }
    return subscriptions;
}

}  // namespace sdk
