/*
 * Checks how a NotificationCenter delivers posted JSON objects to observers registered under a
 * name, and how their tokens control registration. Posting calls the observers before it returns,
 * on the posting thread, so tests compare the recorded calls straight afterwards. Several tests
 * change the registrations or post again from inside an observer, and the last fixture test does
 * so from many threads at once.
 */
#include "platform/runtime/NotificationCenter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using platform::NotificationCenter;
using platform::ObserverToken;

namespace {

class NotificationCenterTest : public ::testing::Test {
  protected:
    NotificationCenter center;
    std::vector<std::string> calls;

    // The label is copied into the observer, but the call list is reached through the fixture.
    // Tokens are locals of the test bodies, so these observers are removed before the fixture
    // goes.
    NotificationCenter::Observer recorder(std::string label) {
        return [this, label](const json&) { calls.push_back(label); };
    }
};

TEST_F(NotificationCenterTest, DeliversTheObjectToObserversOfThatNameInRegistrationOrder) {
    std::vector<json> objects;
    ObserverToken first = center.addObserver("login", [&](const json& object) {
        calls.push_back("first");
        objects.push_back(object);
    });
    // Tokens are kept in named variables even where they are not used again, because a discarded
    // token removes its observer immediately.
    ObserverToken other = center.addObserver("logout", recorder("other"));
    ObserverToken second = center.addObserver("login", recorder("second"));
    ObserverToken third = center.addObserver("login", recorder("third"));

    center.post("login", {{"user", "u1"}});
    // A name without observers is accepted, and the object may be left out.
    center.post("nobody listens");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(objects, (std::vector<json>{{{"user", "u1"}}}));
}

TEST_F(NotificationCenterTest, TokensRemoveOnDestructionAndMoveOwnership) {
    auto token = std::make_optional(center.addObserver("n", recorder("a")));
    ObserverToken moved = std::move(*token);
    EXPECT_FALSE(token->isActive());
    EXPECT_TRUE(moved.isActive());
    token.reset();  // the moved-from token must not remove the observer
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    // The right side is evaluated first, so for a moment both observers are registered; the
    // assignment then drops the old one.
    moved = center.addObserver("n", recorder("b"));  // removes "a"
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    moved.remove();
    EXPECT_FALSE(moved.isActive());
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryTakesEffectAtOnce) {
    // Observers 0, 1 and 2 run in that order. If 0 removes 2, then 2 has not had its turn and
    // misses even the current post, giving 0, 1. If 2 removes 0, then 0 has already run, so the
    // first post shows all three and the second shows 1, 2.
    struct Case {
        std::string name;
        int remover;  // index of the observer that removes
        int removed;  // index of the observer it removes
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    const std::vector<Case> cases = {
        {"itself", 1, 1, {"0", "1", "2"}, {"0", "2"}},
        {"a later one", 0, 2, {"0", "1"}, {"0", "1"}},
        {"an earlier one", 2, 0, {"0", "1", "2"}, {"1", "2"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        calls.clear();
        // Sized before registering, so that observers can reach any token by index. The tokens end
        // with the case, which clears the centre for the next one.
        std::vector<ObserverToken> tokens(3);
        for (int i = 0; i < 3; ++i) {
            tokens[i] = center.addObserver("n", [&, i](const json&) {
                calls.push_back(std::to_string(i));
                if (i == testCase.remover) {
                    // When the remover is a different observer, it runs again on the second post
                    // and removes an inactive token, which must do nothing.
                    tokens[testCase.removed].remove();
                }
            });
        }
        center.post("n");
        EXPECT_EQ(calls, testCase.firstPost);
        calls.clear();
        center.post("n");
        EXPECT_EQ(calls, testCase.secondPost);
    }
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryHearsOnlyLaterPosts) {
    std::vector<ObserverToken> added;
    ObserverToken adder = center.addObserver("n", [&](const json&) {
        calls.push_back("adder");
        // Stored outside the callback so that the new registration outlives it. The new observer
        // must not hear the post that is being delivered.
        added.push_back(center.addObserver("n", recorder("added")));
    });
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    calls.clear();
    // Without this the second post would record the adder again and register one more observer.
    adder.remove();
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST_F(NotificationCenterTest, ObserverMayPostReentrantly) {
    ObserverToken outer = center.addObserver("outer", [&](const json& object) {
        calls.push_back("outer begins");
        // The inner post completes before this call returns, so its entry lands between the two
        // outer ones. Delivery therefore cannot hold a non-recursive lock while it calls
        // observers.
        center.post("inner", {{"depth", object["depth"].get<int>() + 1}});
        calls.push_back("outer ends");
    });
    ObserverToken inner = center.addObserver("inner", [&](const json& object) {
        calls.push_back("inner at depth " + std::to_string(object["depth"].get<int>()));
    });
    center.post("outer", {{"depth", 0}});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer begins", "inner at depth 1", "outer ends"}));
}

TEST_F(NotificationCenterTest, TokenOutlivingItsCentreIsHarmless) {
    auto local = std::make_unique<NotificationCenter>();
    ObserverToken token = local->addObserver("n", recorder("x"));
    // The token survives the centre, so it has to notice that the centre is gone instead of
    // reaching into it; removing afterwards is a no-op.
    local.reset();
    EXPECT_FALSE(token.isActive());
    token.remove();
}

TEST_F(NotificationCenterTest, ConcurrentPostsAndRegistrationsFromManyThreads) {
    constexpr int threads = 6;
    constexpr int rounds = 300;
    // Atomic because the observer runs on whichever thread posts, several at a time.
    std::atomic<int> delivered = 0;
    ObserverToken steady = center.addObserver("tick", [&](const json&) { ++delivered; });
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                // Registered and removed again within each round, so the list keeps changing while
                // other threads deliver from it.
                ObserverToken transient = center.addObserver("tick", [](const json&) {});
                center.post("tick", {{"i", i}});
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // The steady observer is registered throughout and posts deliver before returning, so after
    // the joins the count is exactly 6*300=1800.
    EXPECT_EQ(delivered, threads * rounds);
}

TEST(NotificationCenterSharedTest, SharedCentreIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::shared(), &NotificationCenter::shared());
}

}  // namespace
