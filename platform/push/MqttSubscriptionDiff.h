#pragma once

#include <string>
#include <vector>

#include "platform/push/MqttTypes.h"

namespace platform {

// What moves a broker from one set of subscriptions to another: the topics to unsubscribe and
// those to subscribe (new ones, and kept ones whose QoS changed: subscribing again replaces the
// QoS). Topics in both sets with the same QoS are left alone, so their messages keep flowing.
struct MqttSubscriptionDiff {
    std::vector<std::string> unsubscribe;
    MqttSubscriptions subscribe;

    bool empty() const { return unsubscribe.empty() && subscribe.empty(); }

    static MqttSubscriptionDiff between(const MqttSubscriptions& current,
                                        const MqttSubscriptions& wanted);
};

}  // namespace platform
