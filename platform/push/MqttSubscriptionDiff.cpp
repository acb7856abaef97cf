/*
 * Builds both lists by looking up each topic of one map in the other.
 */
#include "platform/push/MqttSubscriptionDiff.h"

namespace platform {

MqttSubscriptionDiff MqttSubscriptionDiff::between(const MqttSubscriptions& current,
                                                   const MqttSubscriptions& wanted) {
    MqttSubscriptionDiff diff;
    for (const auto& [topic, qos] : current) {
        if (!wanted.contains(topic)) {
            diff.unsubscribe.push_back(topic);
        }
    }
    for (const auto& [topic, qos] : wanted) {
        const auto held = current.find(topic);
        // From {a:0, b:1} to {b:2, c:0}, b is sent again for its new QoS, c is new, and only a is
        // unsubscribed.
        if (held == current.end() || held->second != qos) {
            diff.subscribe.emplace(topic, qos);
        }
    }
    return diff;
}

}  // namespace platform
