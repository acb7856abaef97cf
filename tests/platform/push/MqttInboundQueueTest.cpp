/*
 * Checks a first-in, first-out message queue bounded by both a message count and a total of
 * payload bytes. A push answers with an Admission, and a refused message leaves the queue as it
 * was. Popping or clearing gives the room back.
 */
#include "platform/push/MqttInboundQueue.h"

#include <gtest/gtest.h>

using platform::MqttInboundQueue;
using platform::MqttMessage;
using Admission = platform::MqttInboundQueue::Admission;

namespace {

// Only the payload has the given size. The byte counts expected below leave the topic out: 10 and
// 20 bytes under one-letter topics make 30.
MqttMessage message(const std::string& topic, std::size_t size) {
    return MqttMessage{topic, std::string(size, 'x')};
}

TEST(MqttInboundQueueTest, KeepsOrderAndCountsBytes) {
    MqttInboundQueue queue(4, 100);
    EXPECT_EQ(queue.push(message("a", 10)), Admission::accepted);
    EXPECT_EQ(queue.push(message("b", 20)), Admission::accepted);
    EXPECT_EQ(queue.bytes(), 30u);
    EXPECT_EQ(queue.pop()->topic, "a");
    EXPECT_EQ(queue.bytes(), 20u);
    EXPECT_EQ(queue.pop()->topic, "b");
    EXPECT_FALSE(queue.pop().has_value());
    EXPECT_EQ(queue.bytes(), 0u);
}

TEST(MqttInboundQueueTest, RefusesWhatWouldPassItsBounds) {
    // tooLarge is for a payload that alone exceeds the byte limit, so waiting would not help; full
    // is for one that would fit an emptier queue. With 60 bytes queued, 41 more make 101 and give
    // full, while 101 over 50 gives tooLarge.
    struct Case {
        const char* name;
        std::vector<std::size_t> before;  // payload sizes already queued
        std::size_t size;
        Admission expected;
    };
    // At most 3 messages and 100 bytes.
    const Case cases[] = {
        {"a payload of exactly the byte limit", {}, 100, Admission::accepted},
        {"a payload above the byte limit", {}, 101, Admission::tooLarge},
        {"above the byte limit even when other bytes wait", {50}, 101, Admission::tooLarge},
        {"filling the bytes exactly", {60}, 40, Admission::accepted},
        {"one byte too many in all", {60}, 41, Admission::full},
        {"one message too many", {1, 1, 1}, 1, Admission::full},
        {"an empty payload on a full count", {1, 1, 1}, 0, Admission::full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MqttInboundQueue queue(3, 100);
        for (const auto size : c.before) {
            ASSERT_EQ(queue.push(message("before", size)), Admission::accepted);
        }
        EXPECT_EQ(queue.push(message("new", c.size)), c.expected);
        EXPECT_EQ(queue.size(), c.before.size() + (c.expected == Admission::accepted ? 1 : 0));
    }
}

TEST(MqttInboundQueueTest, ClearFreesTheBounds) {
    MqttInboundQueue queue(1, 10);
    ASSERT_EQ(queue.push(message("a", 10)), Admission::accepted);
    queue.clear();
    EXPECT_EQ(queue.bytes(), 0u);
    // Fits only if clear reset both the count and the bytes, as the first message used up each of
    // them.
    EXPECT_EQ(queue.push(message("b", 10)), Admission::accepted);
}

}  // namespace
