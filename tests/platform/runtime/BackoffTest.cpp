#include "platform/runtime/Backoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Backoff;

std::vector<Backoff::Delay> take(Backoff& backoff, int count) {
    std::vector<Backoff::Delay> delays;
    for (int i = 0; i < count; ++i) {
        delays.push_back(backoff.take());
    }
    return delays;
}

TEST(BackoffTest, TheDelayDoublesFromTwoSecondsAndStaysAtAMinute) {
    Backoff backoff;
    EXPECT_EQ(backoff.next(), 2s);
    EXPECT_EQ(take(backoff, 8), (std::vector<Backoff::Delay>{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s}));
    EXPECT_EQ(backoff.next(), 60s);
}

TEST(BackoffTest, ResetStartsFromTheFirstDelayAgain) {
    Backoff backoff(500ms, 1500ms);
    EXPECT_EQ(take(backoff, 4), (std::vector<Backoff::Delay>{500ms, 1s, 1500ms, 1500ms}));
    backoff.reset();
    EXPECT_EQ(backoff.next(), 500ms);
    EXPECT_EQ(backoff.take(), 500ms);
}

}  // namespace
