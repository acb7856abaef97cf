#include "platform/runtime/SecureRandom.h"

#include <pthread.h>
#include <sys/random.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace platform {
namespace {

// Draws larger than this go straight to the generator: the block would save them little.
constexpr std::size_t kLargestPooledDraw = 256;
// getrandom hands out up to this many bytes at once, never fewer.
constexpr std::size_t kLargestWholeSystemDraw = 256;
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kPiece = 16;

bool fillFromGenerator(std::uint8_t* buffer, std::size_t count) {
    while (count > 0) {
        const int chunk =
            count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        if (RAND_bytes(buffer, chunk) != 1) {
            return false;
        }
        buffer += chunk;
        count -= static_cast<std::size_t>(chunk);
    }
    return true;
}

// Counts the forks this process came through; a block filled under another count was inherited.
std::atomic<std::uint64_t> forkCount{0};

void noteForkInChild() {
    forkCount.fetch_add(1, std::memory_order_relaxed);
}

// Without a fork handler no block could tell it was inherited, so none is used.
bool watchingForks() {
    static const bool watching = ::pthread_atfork(nullptr, nullptr, noteForkInChild) == 0;
    return watching;
}

class RandomBlock {
  public:
    ~RandomBlock() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

    bool draw(std::uint8_t* out, std::size_t count) {
        const std::uint64_t forks = forkCount.load(std::memory_order_relaxed);
        if (forks != filledUnderForks_) {
            OPENSSL_cleanse(bytes_.data(), bytes_.size());
            used_ = bytes_.size();
        }
        if (bytes_.size() - used_ < count) {
            if (!fillFromGenerator(bytes_.data(), bytes_.size())) {
                used_ = bytes_.size();
                return false;
            }
            used_ = 0;
            filledUnderForks_ = forks;
        }
        std::uint8_t* bytes = bytes_.data() + used_;
        used_ += count;
        // Whole keys move in fixed-size pieces, which the compiler turns into a pair of moves.
        for (; count >= kPiece; count -= kPiece, out += kPiece, bytes += kPiece) {
            std::memcpy(out, bytes, kPiece);
            std::memset(bytes, 0, kPiece);
        }
        std::memcpy(out, bytes, count);
        std::memset(bytes, 0, count);
        return true;
    }

  private:
    std::array<std::uint8_t, kBlockSize> bytes_{};
    std::size_t used_ = kBlockSize;
    std::uint64_t filledUnderForks_ = 0;
};

}  // namespace

bool prepareSecureRandom() {
    static const bool ready = [] {
        // OpenSSL registers its clean-up at exit when it is first set up, as the first draw
        // would (asking for nothing in particular would return before that).
        const bool done = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;
        // Loading its configuration leaves an error state for this thread that nothing frees
        // when the thread ends; the thread's later uses make it anew.
        OPENSSL_thread_stop();
        return done;
    }();
    return ready;
}

bool fillSecureRandom(std::uint8_t* buffer, std::size_t count) {
    if (count == 0) {
        return true;
    }
    if (count > kLargestPooledDraw || !watchingForks()) {
        return fillFromGenerator(buffer, count);
    }
    // Made on a thread's first draw, so threads that never draw carry no block.
    thread_local std::unique_ptr<RandomBlock> block;
    if (!block) {
        block = std::make_unique<RandomBlock>();
    }
    return block->draw(buffer, count);
}

bool fillSystemRandom(std::uint8_t* buffer, std::size_t count) {
    if (count > kLargestWholeSystemDraw) {
        return false;
    }
    // These come whole once the system's pool is ready; only a signal interrupts.
    ssize_t got;
    do {
        got = ::getrandom(buffer, count, 0);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(count);
}

std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (!fillSecureRandom(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
