/*
 * Checks that a HostResolver answers a numeric address inside the resolve call, and a name later,
 * from the main loop. Each lookup gets a completion from recordInto that fills an optional, so an
 * empty optional means no answer has come yet. The last test ends lookups by cancelling,
 * destroying or replacing them, and expects their optionals to stay empty.
 */
#include "platform/push/HostResolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/runtime/MainLoop.h"

using platform::HostResolver;
using platform::MainLoop;

namespace {

struct Answer {
    std::vector<std::string> addresses;
    std::string failure;
};

// The completion holds a reference to the optional, so the optional must outlive the lookup. The
// tests declare it before the resolver, which is therefore destroyed first.
HostResolver::Completion recordInto(std::optional<Answer>& answer) {
    return [&answer](std::vector<std::string> addresses, const std::string& failure) {
        answer = Answer{std::move(addresses), failure};
    };
}

TEST(HostResolverTest, NumericAddressesAnswerAtOnce) {
    for (const std::string host : {"127.0.0.1", "::1"}) {
        std::optional<Answer> answer;
        HostResolver resolver;
        resolver.resolve(host, recordInto(answer));
        ASSERT_TRUE(answer.has_value()) << host;
        EXPECT_EQ(answer->addresses, std::vector<std::string>{host});
        EXPECT_EQ(answer->failure, "");
    }
}

TEST(HostResolverTest, NameAnswersOnTheMainLoopWithItsAddresses) {
    std::optional<Answer> answer;
    HostResolver resolver;
    resolver.resolve("localhost", recordInto(answer));
    // Not even a quick name like localhost may be answered inside resolve; callers can rely on the
    // completion running later, from the loop.
    EXPECT_FALSE(answer.has_value());
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->failure, "");
    EXPECT_FALSE(answer->addresses.empty());
}

TEST(HostResolverTest, NameThatDoesNotResolveGivesTheReason) {
    std::optional<Answer> answer;
    HostResolver resolver;
    resolver.resolve("no-such-host.invalid", recordInto(answer));
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->addresses.empty());
    EXPECT_NE(answer->failure, "");
}

TEST(HostResolverTest, CancelledOrDestroyedLookupsAnswerNobody) {
    std::optional<Answer> cancelled;
    std::optional<Answer> destroyed;
    std::optional<Answer> replaced;
    std::optional<Answer> kept;
    HostResolver cancelling;
    cancelling.resolve("localhost", recordInto(cancelled));
    cancelling.cancel();
    auto destroying = std::make_unique<HostResolver>();
    destroying->resolve("localhost", recordInto(destroyed));
    destroying.reset();
    HostResolver replacing;
    replacing.resolve("localhost", recordInto(replaced));
    // A second resolve on the same object takes the place of the first: only kept may be filled.
    replacing.resolve("localhost", recordInto(kept));
    // A cancelled lookup ends as soon as it is cancelled, so by the time the last one has
    // answered, a stray answer of the others would be here.
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return kept.has_value(); }));
    MainLoop::shared().runUntilIdle();
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_FALSE(destroyed.has_value());
    EXPECT_FALSE(replaced.has_value());
}

}  // namespace
