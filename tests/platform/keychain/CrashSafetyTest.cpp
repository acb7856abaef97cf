#include "platform/keychain/Keychain.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/RandomKill.h"

namespace {

namespace fs = std::filesystem;

// Value number n: its number, then a body that grows with n, then an end mark,
// so any torn or mixed write is recognisable.
std::string valueFor(long n) {
    return std::to_string(n) + ":" + std::string(static_cast<std::size_t>(n) * 2048, 'a' + n % 26) +
           ";";
}

// The number of a complete value; nothing for anything else.
std::optional<long> numberOf(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    const long n = std::stol(value.substr(0, colon));
    return valueFor(n) == value ? std::optional(n) : std::nullopt;
}

// Writes values n, n+1, ... to the defaults and the keychain until killed; one
// byte on `progress` after each round of writes.
[[noreturn]] void writeForever(const fs::path& container, long n, int progress) {
    platform::UserDefaults defaults(container / "Library/Preferences/com.example.game.json");
    const platform::Keychain keychain(container / "Library/Keychain");
    for (;; ++n) {
        const std::string value = valueFor(n);
        if (!defaults.setInteger("counter", n) || !defaults.setString("payload", value) ||
            keychain.set("com.example.game.service", "pending", value) ||
            ::write(progress, "+", 1) != 1) {
            ::_exit(1);
        }
    }
}

TEST(CrashSafety, DefaultsAndKeychainItemsSurviveKillsAtAnyMoment) {
    testsupport::TempDir dir;
    const fs::path container = dir.path();
    const fs::path defaultsFile = container / "Library/Preferences/com.example.game.json";
    long latest = 0;  // the newest value known to be completely written

    for (int round = 0; round < 20; ++round) {
        unsigned wanted = 0;  // rounds the child completed before the kill
        testsupport::killAtRandomMoment(
            [&](int progress) { writeForever(container, latest + 1, progress); }, wanted);
        if (HasFatalFailure()) {
            return;
        }

        testing::internal::CaptureStderr();
        const platform::UserDefaults defaults(defaultsFile);
        const std::string complaints = testing::internal::GetCapturedStderr();
        EXPECT_EQ(complaints, "") << "round " << round;

        const std::optional<std::string> payload = defaults.getString("payload");
        ASSERT_TRUE(payload) << "round " << round;
        const std::optional<long> inDefaults = numberOf(*payload);
        ASSERT_TRUE(inDefaults) << "round " << round << ": torn payload";
        const std::optional<std::int64_t> counter = defaults.getInteger("counter");
        ASSERT_TRUE(counter);
        EXPECT_TRUE(*counter == *inDefaults || *counter == *inDefaults + 1) << *counter;

        const std::optional<std::string> item = platform::Keychain(container / "Library/Keychain")
                                                    .get("com.example.game.service", "pending");
        ASSERT_TRUE(item) << "round " << round;
        const std::optional<long> inKeychain = numberOf(*item);
        ASSERT_TRUE(inKeychain) << "round " << round << ": torn keychain item";

        // Old or new, never older than what was known complete before the round.
        EXPECT_GE(*inDefaults, latest);
        EXPECT_GE(*inKeychain, latest + static_cast<long>(wanted));
        EXPECT_GE(*inDefaults, *inKeychain);
        latest = std::max(*inDefaults, *inKeychain);
    }

    // Temporary files a kill left behind never stand in the way of the next value.
    platform::UserDefaults defaults(defaultsFile);
    ASSERT_TRUE(defaults.setString("payload", "after"));
    EXPECT_EQ(platform::UserDefaults(defaultsFile).getString("payload"), "after");
    const platform::Keychain keychain(container / "Library/Keychain");
    ASSERT_FALSE(keychain.set("com.example.game.service", "pending", "after"));
    EXPECT_EQ(keychain.get("com.example.game.service", "pending"), "after");
}

}  // namespace
