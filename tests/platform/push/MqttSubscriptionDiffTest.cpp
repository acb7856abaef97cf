#include "platform/push/MqttSubscriptionDiff.h"

#include <gtest/gtest.h>

using platform::MqttQos;
using platform::MqttSubscriptionDiff;
using platform::MqttSubscriptions;

namespace {

TEST(MqttSubscriptionDiffTest, MovesBetweenSets) {
    const MqttSubscriptions foreground{{"push/u1/all", MqttQos::atLeastOnce},
                                       {"push/u1/game", MqttQos::atMostOnce},
                                       {"push/broadcast", MqttQos::atLeastOnce}};
    const MqttSubscriptions background{{"push/u1/all", MqttQos::atLeastOnce}};
    struct Case {
        const char* name;
        MqttSubscriptions current;
        MqttSubscriptions wanted;
        std::vector<std::string> unsubscribe;
        MqttSubscriptions subscribe;
    };
    const Case cases[] = {
        {"first connect subscribes to everything", {}, foreground, {}, foreground},
        {"to the background drops what left and keeps the rest",
         foreground,
         background,
         {"push/broadcast", "push/u1/game"},
         {}},
        {"back to the foreground subscribes only what came",
         background,
         foreground,
         {},
         {{"push/u1/game", MqttQos::atMostOnce}, {"push/broadcast", MqttQos::atLeastOnce}}},
        {"a changed QoS subscribes again",
         background,
         {{"push/u1/all", MqttQos::exactlyOnce}},
         {},
         {{"push/u1/all", MqttQos::exactlyOnce}}},
        {"the same set changes nothing", foreground, foreground, {}, {}},
        {"an empty set drops everything", background, {}, {"push/u1/all"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto diff = MqttSubscriptionDiff::between(c.current, c.wanted);
        EXPECT_EQ(diff.unsubscribe, c.unsubscribe);
        EXPECT_EQ(diff.subscribe, c.subscribe);
        EXPECT_EQ(diff.empty(), c.unsubscribe.empty() && c.subscribe.empty());
    }
}

}  // namespace
