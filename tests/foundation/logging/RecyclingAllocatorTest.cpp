#include "foundation/logging/RecyclingAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A payload that shows whether its block was handed to someone else while it was alive.
struct Parcel {
    explicit Parcel(std::uint64_t id) : id(id) { words.fill(id * 0x9E3779B97F4A7C15ULL); }
    bool intact() const {
        for (const auto word : words) {
            if (word != id * 0x9E3779B97F4A7C15ULL) {
                return false;
            }
        }
        return true;
    }
    std::uint64_t id;
    std::array<std::uint64_t, 40> words;
};

// Hands parcels from the making threads to one freeing thread, and remembers which blocks are
// alive: a block handed out twice while alive is caught when it is made, an overwritten one when
// it is checked.
class ParcelLine {
  public:
    void make(std::uint64_t id) {
        auto parcel = std::allocate_shared<Parcel>(sdk::RecyclingAllocator<Parcel>(), id);
        std::lock_guard lock(mutex_);
        if (!alive_.insert(parcel.get()).second) {
            ++reused_;
        }
        waiting_.push_back(std::move(parcel));
        ready_.notify_one();
    }
    void freeAll(std::size_t total) {
        for (std::size_t freed = 0; freed < total; ++freed) {
            std::shared_ptr<Parcel> parcel;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !waiting_.empty(); });
                parcel = std::move(waiting_.front());
                waiting_.pop_front();
                alive_.erase(parcel.get());
            }
            if (!parcel->intact()) {
                ++overwritten_;
            }
        }
    }
    int reused() const { return reused_; }
    int overwritten() const { return overwritten_; }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<Parcel>> waiting_;
    std::set<const Parcel*> alive_;
    int reused_ = 0;
    int overwritten_ = 0;
};

TEST(RecyclingAllocatorTest, BlocksFreedOnAnotherThreadComeBackOnlyOnceFree) {
    constexpr int kMakers = 4;
    constexpr int kParcelsEach = 20000;  // many magazines' worth, so they go round the shelf
    ParcelLine line;
    std::thread freer([&] { line.freeAll(kMakers * kParcelsEach); });
    std::vector<std::thread> makers;
    for (int maker = 0; maker < kMakers; ++maker) {
        makers.emplace_back([&line, maker] {
            for (int n = 0; n < kParcelsEach; ++n) {
                line.make(static_cast<std::uint64_t>(maker) * kParcelsEach + n + 1);
            }
        });
    }
    for (auto& maker : makers) {
        maker.join();
    }
    freer.join();
    EXPECT_EQ(line.reused(), 0);
    EXPECT_EQ(line.overwritten(), 0);
}

TEST(RecyclingAllocatorTest, OneThreadMakingAndFreeingKeepsEachObjectToItself) {
    std::vector<std::shared_ptr<Parcel>> alive;
    std::uint64_t next = 1;
    // Grow and shrink the live set so blocks go round both of the thread's magazines.
    for (int round = 0; round < 50; ++round) {
        for (int n = 0; n < 300; ++n) {
            alive.push_back(
                std::allocate_shared<Parcel>(sdk::RecyclingAllocator<Parcel>(), next++));
        }
        alive.erase(alive.begin(), alive.begin() + 250);
    }
    std::set<const Parcel*> distinct;
    for (const auto& parcel : alive) {
        ASSERT_TRUE(parcel->intact()) << parcel->id;
        distinct.insert(parcel.get());
    }
    EXPECT_EQ(distinct.size(), alive.size());
}

TEST(RecyclingAllocatorTest, ArraysComeFromTheHeap) {
    sdk::RecyclingAllocator<Parcel> allocator;
    Parcel* parcels = allocator.allocate(3);
    for (std::uint64_t i = 0; i < 3; ++i) {
        new (&parcels[i]) Parcel(i + 1);
    }
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(parcels[i].intact());
        parcels[i].~Parcel();
    }
    allocator.deallocate(parcels, 3);
}

}  // namespace
