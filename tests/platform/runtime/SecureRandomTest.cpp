/*
 * Checks the random sources by drawing many values and looking for repeats: in one thread, across
 * threads, and between a process and its forked children. A 16-byte key is long enough that a
 * chance repeat is negligible, so a duplicate points to reused generator state. The fork tests
 * matter because a child starts with a copy of the parent's memory, including random bytes that
 * were prepared but not yet handed out.
 */
#include "platform/runtime/SecureRandom.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

using Key = std::array<std::uint8_t, 16>;

Key drawKey() {
    Key key{};
    // EXPECT is used because ASSERT can only appear in functions returning void; a failed draw is
    // recorded and the key is still returned.
    EXPECT_TRUE(platform::fillSecureRandom(key.data(), key.size()));
    return key;
}

// Keys drawn in the child of a fork, handed back through a pipe.
std::vector<Key> keysDrawnInAChild(std::size_t count) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    // The child reports through the pipe and its exit status alone. It leaves with _exit, which
    // skips exit handlers and does not flush stdio buffers copied from the parent.
    if (child == 0) {
        ::close(pipeEnds[0]);
        for (std::size_t i = 0; i < count; ++i) {
            Key key{};
            const bool drawn = platform::fillSecureRandom(key.data(), key.size());
            // Writes this small go into a pipe in one piece, so the parent can read whole keys.
            if (!drawn || ::write(pipeEnds[1], key.data(), key.size()) != 16) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::vector<Key> keys(count);
    // Reading comes before waiting for the child; the other way round, a large count could fill
    // the pipe and leave both processes waiting.
    for (auto& key : keys) {
        EXPECT_EQ(::read(pipeEnds[0], key.data(), key.size()), 16);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return keys;
}

TEST(SecureRandomTest, DrawsNeverRepeat) {
    // Far more than one block's worth, across its refills.
    std::set<Key> keys;
    // 5000 keys of 16 bytes make 80,000 bytes drawn in a row.
    for (int i = 0; i < 5000; ++i) {
        EXPECT_TRUE(keys.insert(drawKey()).second) << "draw " << i;
    }
    // Draws of other sizes, small and large, come whole and differ too.
    for (const std::size_t size : {1u, 17u, 255u, 256u, 257u, 100000u}) {
        const auto first = platform::secureRandomBytes(size);
        const auto second = platform::secureRandomBytes(size);
        ASSERT_TRUE(first && second) << size;
        EXPECT_EQ(first->size(), size);
        // Two single bytes agree by chance once in 256 draws, so that size is checked for length
        // alone.
        if (size > 1) {
            EXPECT_NE(*first, *second) << size;
        }
    }
    // Asking for nothing succeeds with an empty vector, which is distinct from the empty optional
    // of a failure.
    EXPECT_EQ(platform::secureRandomBytes(0), std::vector<std::uint8_t>{});
}

TEST(SecureRandomTest, SystemDrawsDifferAndRefuseMoreThanTheSystemGivesWhole) {
    std::set<Key> keys;
    for (int i = 0; i < 1000; ++i) {
        Key key{};
        ASSERT_TRUE(platform::fillSystemRandom(key.data(), key.size()));
        EXPECT_TRUE(keys.insert(key).second) << "draw " << i;
    }
    // 256 bytes is the largest request accepted here, and one byte more is refused.
    std::vector<std::uint8_t> large(257);
    EXPECT_FALSE(platform::fillSystemRandom(large.data(), large.size()));
    EXPECT_TRUE(platform::fillSystemRandom(large.data(), 256));
}

TEST(SecureRandomTest, ThreadsDrawDifferentBytes) {
    constexpr int kThreads = 8;
    constexpr int kKeysEach = 2000;
    // Created at full size before the threads start, so a thread appends to its own element and no
    // lock is needed.
    std::vector<std::vector<Key>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kKeysEach; ++i) {
                drawn[static_cast<std::size_t>(t)].push_back(drawKey());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<Key> all;
    for (const auto& keys : drawn) {
        all.insert(keys.begin(), keys.end());
    }
    // All 8*2000=16000 keys must be distinct; threads handing out the same bytes would make the
    // set smaller.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kKeysEach));
}

TEST(SecureRandomTest, AForkedChildNeverDrawsWhatTheParentDraws) {
    drawKey();  // the parent's block is filled and partly used before the fork
    constexpr std::size_t kCount = 64;
    // The child draws first. If it used the bytes it inherited, the parent's next 64 keys would be
    // the same ones.
    const std::vector<Key> child = keysDrawnInAChild(kCount);
    std::set<Key> parent;
    for (std::size_t i = 0; i < kCount; ++i) {
        parent.insert(drawKey());
    }
    for (const auto& key : child) {
        EXPECT_EQ(parent.count(key), 0u);
    }
    // Two children of the same parent differ from each other as well.
    const std::vector<Key> second = keysDrawnInAChild(kCount);
    EXPECT_NE(child, second);
    // Comparing the lists as a whole would miss an overlap at shifted positions, so the second
    // child's first key is also looked up among all keys of the first.
    EXPECT_EQ(std::set<Key>(child.begin(), child.end()).count(second.front()), 0u);
}

}  // namespace
