/*
 * Checks that callbacks wrapped by a LifetimeGuard run while the guard lives and turn into no-ops
 * once it is destroyed. The owner holds the guard as a member, so destroying the owner is what
 * disarms its callbacks, whether they are called directly or from the main loop's queue.
 */
#include "platform/runtime/LifetimeGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/MainLoop.h"

namespace {

using platform::LifetimeGuard;

struct Owner {
    LifetimeGuard lifetime;
};

TEST(LifetimeGuardTest, AGuardedCallbackRunsWithItsArgumentsWhileTheOwnerLives) {
    std::vector<std::string> calls;
    auto owner = std::make_unique<Owner>();
    // std::function needs a copyable target, so the wrapper must stay copyable when the wrapped
    // lambda is, and must pass both arguments through.
    std::function<void(const std::string&, int)> callback =
        owner->lifetime.guard([&calls](const std::string& text, int number) {
            calls.push_back(text + std::to_string(number));
        });
    callback("first ", 1);
    callback("second ", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 2"}));

    owner.reset();
    callback("after ", 3);
    EXPECT_EQ(calls.size(), 2u) << "a callback outliving its owner does nothing";
}

TEST(LifetimeGuardTest, ATaskPostedOnTheMainLoopIsSkippedWhenTheOwnerWentFirst) {
    auto& loop = platform::MainLoop::shared();
    std::vector<std::string> calls;
    auto kept = std::make_unique<Owner>();
    auto gone = std::make_unique<Owner>();
    loop.post(kept->lifetime.guard([&calls] { calls.push_back("kept"); }));
    // Both tasks are already queued when one owner goes, so liveness has to be tested when a task
    // runs, not when it is posted.
    loop.post(gone->lifetime.guard([&calls] { calls.push_back("gone"); }));
    gone.reset();
    loop.runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST(LifetimeGuardTest, AProbeTellsACallbackThatRunsEitherWayWhetherTheOwnerIsThere) {
    auto lifetime = std::make_unique<LifetimeGuard>();
    // The probe is a separate object and can still be asked after the guard itself is destroyed.
    const LifetimeGuard::Probe probe = lifetime->probe();
    EXPECT_TRUE(probe.ownerAlive());
    lifetime.reset();
    EXPECT_FALSE(probe.ownerAlive());
}

TEST(LifetimeGuardTest, AMoveOnlyCallbackCanBeGuarded) {
    LifetimeGuard lifetime;
    auto value = std::make_unique<int>(7);
    int seen = 0;
    // The lambda owns a unique_ptr and cannot be copied, so guard() has to move it in. Keeping the
    // result as auto matters, since std::function would reject it.
    auto callback = lifetime.guard([value = std::move(value), &seen] { seen = *value; });
    callback();
    EXPECT_EQ(seen, 7);
}

}  // namespace
