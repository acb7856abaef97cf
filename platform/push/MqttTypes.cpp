/*
 * Range checks numbers before they serve as QoS or keep-alive.
 */
#include "platform/push/MqttTypes.h"

namespace platform {

std::optional<MqttQos> mqttQosFromNumber(long number) {
    if (number < 0 || number > 2) {
        return std::nullopt;
    }
    return static_cast<MqttQos>(number);
}

int MqttConnectionData::effectiveKeepAlive() const {
    // Not clamped to the nearest bound: 4 gives 60, not 5.
    return keepAlive >= kMinKeepAlive && keepAlive <= kMaxKeepAlive ? keepAlive : kDefaultKeepAlive;
}

}  // namespace platform
