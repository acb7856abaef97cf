/*
 * Checks the values MqttConnectionData accepts or replaces, and which numbers convert to an
 * MqttQos.
 */
#include "platform/push/MqttTypes.h"

#include <gtest/gtest.h>

using platform::MqttConnectionData;
using platform::MqttQos;

namespace {

TEST(MqttConnectionDataTest, KeepAliveOutsideTheProtocolRangeIsSixtySeconds) {
    // Pairs of given and used seconds. 5 and 65535 are the ends of the accepted range, so 4 and
    // 65536 become 60. Zero, which in MQTT turns keep-alive off, becomes 60 too.
    const std::pair<int, int> cases[] = {
        {30, 30}, {5, 5}, {65535, 65535}, {4, 60}, {0, 60}, {-1, 60}, {65536, 60},
    };
    for (const auto& [given, used] : cases) {
        MqttConnectionData data;
        data.keepAlive = given;
        EXPECT_EQ(data.effectiveKeepAlive(), used) << "keep-alive " << given;
    }
}

TEST(MqttConnectionDataTest, PortMustBeATcpPort) {
    // The ports 0 and 65536 lie just outside the accepted 1 to 65535.
    const std::pair<int, bool> cases[] = {
        {1, true}, {1883, true}, {65535, true}, {0, false}, {-1883, false}, {65536, false},
    };
    for (const auto& [port, valid] : cases) {
        MqttConnectionData data;
        data.port = port;
        EXPECT_EQ(data.hasValidPort(), valid) << "port " << port;
    }
}

TEST(MqttConnectionDataTest, QosFromTheProtocolNumbersOnly) {
    EXPECT_EQ(platform::mqttQosFromNumber(0), MqttQos::atMostOnce);
    EXPECT_EQ(platform::mqttQosFromNumber(1), MqttQos::atLeastOnce);
    EXPECT_EQ(platform::mqttQosFromNumber(2), MqttQos::exactlyOnce);
    // Other numbers give an empty optional, not the nearest level.
    EXPECT_FALSE(platform::mqttQosFromNumber(3).has_value());
    EXPECT_FALSE(platform::mqttQosFromNumber(-1).has_value());
}

}  // namespace
