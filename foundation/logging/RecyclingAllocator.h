#pragma once

#include <pthread.h>

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace sdk {

// Fixed-size blocks kept for reuse, for objects made on one thread and let go on another: a log
// record is made by the logging thread and freed by a destination's queue. Through malloc the
// two threads would take turns at one heap's lock for every record, and a burst of records would
// grow the heap only for it to be trimmed again.
//
// Each thread takes blocks from a magazine of its own and gives freed ones to a second one; full
// magazines move between threads on a shelf, so a thread takes the shelf's lock once per
// kMagazineSize blocks. The shelf holds at most kShelvedMagazines; blocks past them go back to
// the heap. A thread's own magazines go back to the heap when it ends.
//
// Under AddressSanitizer a kept block is poisoned until it is taken again, so that a use after
// free is still reported.
template <std::size_t Size, std::size_t Alignment>
class RecycledBlocks {
    static_assert(Alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  public:
    static void* take() {
        if (!threadEnded) {
            Magazines& own = magazines();
            if (own.taking.count > 0 || own.refill()) {
                void* block = own.taking.blocks[--own.taking.count];
                ASAN_UNPOISON_MEMORY_REGION(block, Size);
                return block;
            }
        }
        return ::operator new(Size);
    }

    static void give(void* block) noexcept {
        if (threadEnded) {
            ::operator delete(block);
            return;
        }
        Magazines& own = magazines();
        if (own.giving.count == kMagazineSize) {
            shelve(own.giving);
        }
        ASAN_POISON_MEMORY_REGION(block, Size);
        own.giving.blocks[own.giving.count++] = block;
    }

  private:
    static constexpr std::size_t kMagazineSize = 64;
    static constexpr std::size_t kShelvedMagazines = 64;

    struct Magazine {
        std::array<void*, kMagazineSize> blocks;
        std::size_t count = 0;

        void free() noexcept {
            for (std::size_t i = 0; i < count; ++i) {
                ASAN_UNPOISON_MEMORY_REGION(blocks[i], Size);
                ::operator delete(blocks[i]);
            }
            count = 0;
        }
    };

    struct Shelf {
        Shelf() {
            full.reserve(kShelvedMagazines);  // no allocation under the lock
            // A fork while another thread holds the lock would leave it held for good in the
            // child: the forking thread holds it across the fork.
            ::pthread_atfork([] { shelf().mutex.lock(); }, [] { shelf().mutex.unlock(); },
                             [] { shelf().mutex.unlock(); });
        }
        std::mutex mutex;
        std::vector<Magazine> full;
    };

    // Never destroyed: threads may still give blocks back while the process exits.
    static Shelf& shelf() {
        static Shelf* const instance = new Shelf;
        return *instance;
    }

    // Hands a full magazine to the shelf, or its blocks to the heap when the shelf is full.
    static void shelve(Magazine& magazine) noexcept {
        {
            std::lock_guard lock(shelf().mutex);
            if (shelf().full.size() < kShelvedMagazines) {
                shelf().full.push_back(magazine);
                magazine.count = 0;
                return;
            }
        }
        magazine.free();
    }

    struct Magazines {
        Magazine taking;
        Magazine giving;

        ~Magazines() {
            threadEnded = true;
            taking.free();
            giving.free();
        }

        // Fills the empty taking magazine: with the blocks this thread freed itself, else with
        // a full magazine from the shelf. False when there is none.
        bool refill() {
            if (giving.count > 0) {
                std::swap(taking, giving);
                return true;
            }
            std::lock_guard lock(shelf().mutex);
            if (shelf().full.empty()) {
                return false;
            }
            taking = shelf().full.back();
            shelf().full.pop_back();
            return true;
        }
    };

    static Magazines& magazines() {
        thread_local Magazines own;
        return own;
    }

    // Set once the thread's magazines are gone, for blocks freed later in the thread's exit.
    static inline thread_local bool threadEnded = false;
};

// Allocates single objects of a type from RecycledBlocks (arrays from the heap), for
// std::allocate_shared.
template <class T>
class RecyclingAllocator {
  public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
        if (count == 1) {
            return static_cast<T*>(Blocks::take());
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* object, std::size_t count) noexcept {
        if (count == 1) {
            Blocks::give(object);
        } else {
            std::allocator<T>().deallocate(object, count);
        }
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>& /*other*/) const noexcept {
        return true;
    }

  private:
    using Blocks = RecycledBlocks<sizeof(T), alignof(T)>;
};

}  // namespace sdk
