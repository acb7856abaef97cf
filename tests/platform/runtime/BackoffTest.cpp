#include "platform/runtime/Backoff.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;
using platform::Backoff;

namespace {

std::vector<Backoff::Duration> firstDelays(Backoff& backoff, int count) {
    std::vector<Backoff::Duration> delays;
    for (int i = 0; i < count; ++i) {
        delays.push_back(backoff.next());
    }
    return delays;
}

TEST(BackoffTest, DoublesFromTheFirstDelayAndStaysAtTheCap) {
    Backoff backoff(1s, 64s);
    const std::vector<Backoff::Duration> expected{1s, 2s, 4s, 8s, 16s, 32s, 64s, 64s, 64s};
    EXPECT_EQ(firstDelays(backoff, 9), expected);
}

TEST(BackoffTest, ACapThatIsNoPowerOfTwoOfTheFirstIsReachedNotPassed) {
    Backoff backoff(1s, 5s);
    const std::vector<Backoff::Duration> expected{1s, 2s, 4s, 5s, 5s};
    EXPECT_EQ(firstDelays(backoff, 5), expected);
}

TEST(BackoffTest, ResetStartsAgainFromTheFirstDelay) {
    Backoff backoff(1s, 64s);
    firstDelays(backoff, 4);
    backoff.reset();
    EXPECT_EQ(backoff.peek(), 1s);
    EXPECT_EQ(backoff.next(), 1s);
    EXPECT_EQ(backoff.next(), 2s);
}

TEST(BackoffTest, OutOfOrderArgumentsGiveUsableDelays) {
    struct Case {
        Backoff::Duration first;
        Backoff::Duration cap;
        Backoff::Duration expectedFirst;
        Backoff::Duration expectedCap;
    };
    const Case cases[] = {
        {10s, 3s, 3s, 3s},     // first above the cap
        {0ms, 4ms, 1ms, 4ms},  // no delay at all would retry in a busy loop
        {-5ms, 0ms, 1ms, 1ms},
    };
    for (const auto& c : cases) {
        Backoff backoff(c.first, c.cap);
        EXPECT_EQ(backoff.next(), c.expectedFirst);
        for (int i = 0; i < 8; ++i) {
            backoff.next();
        }
        EXPECT_EQ(backoff.next(), c.expectedCap);
    }
}

TEST(BackoffTest, AHugeCapDoesNotOverflow) {
    Backoff backoff(Backoff::Duration::max() / 3, Backoff::Duration::max());
    backoff.next();
    backoff.next();
    EXPECT_EQ(backoff.next(), Backoff::Duration::max());
    EXPECT_EQ(backoff.next(), Backoff::Duration::max());
}

}  // namespace
