/*
 * Delivers named notifications synchronously, on the thread that posts them. Posting copies the
 * list of registrations under the mutex and calls the observers with it released, so an observer
 * may add, remove or post. Each running call is recorded in its registration, and removal waits
 * until calls on other threads have returned; after that the observer's captured data may be
 * destroyed. Tokens refer to the centre weakly, so they may outlive it.
 */
#include "platform/runtime/NotificationCenter.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Registration {
    std::uint64_t id = 0;
    std::string name;
    NotificationCenter::Observer observer;
    // Guarded by the centre's mutex.
    bool removed = false;
    // Holds a thread once per running call, so an observer that posts its own name again appears
    // twice.
    std::vector<std::thread::id> callingThreads;
};

}  // namespace

struct NotificationCenter::Impl {
    std::mutex mutex;
    std::condition_variable callReturned;
    // Starts at 1, leaving 0 for tokens that hold no registration.
    std::uint64_t nextId = 1;
    // Both maps hold the same registrations and must change together under the mutex: this one
    // serves post() in order of adding, byId serves the tokens.
    std::map<std::string, std::vector<std::shared_ptr<Registration>>> byName;
    std::map<std::uint64_t, std::shared_ptr<Registration>> byId;

    std::uint64_t add(const std::string& name, Observer observer) {
        auto registration = std::make_shared<Registration>();
        registration->name = name;
        registration->observer = std::move(observer);
        std::lock_guard lock(mutex);
        registration->id = nextId++;
        byName[name].push_back(registration);
        byId.emplace(registration->id, registration);
        return registration->id;
    }

    bool contains(std::uint64_t id) {
        std::lock_guard lock(mutex);
        return byId.count(id) != 0;
    }

    // May block, so the caller must not hold a lock that the observer needs to finish.
    void remove(std::uint64_t id) {
        std::unique_lock lock(mutex);
        auto found = byId.find(id);
        if (found == byId.end()) {
            return;
        }
        std::shared_ptr<Registration> registration = found->second;
        byId.erase(found);
        auto& list = byName[registration->name];
        list.erase(std::find(list.begin(), list.end(), registration));
        if (list.empty()) {
            byName.erase(registration->name);
        }
        // Tells a post() that already copied the list to skip this observer.
        registration->removed = true;
        // An observer may remove itself; only calls on other threads are awaited.
        auto self = std::this_thread::get_id();
        callReturned.wait(lock, [&] {
            const auto& calling = registration->callingThreads;
            return std::all_of(calling.begin(), calling.end(),
                               [&](std::thread::id thread) { return thread == self; });
        });
    }

    void post(const std::string& name, const nlohmann::json& object) {
        std::vector<std::shared_ptr<Registration>> snapshot;
        {
            std::lock_guard lock(mutex);
            auto found = byName.find(name);
            if (found == byName.end()) {
                return;
            }
            // Observers added during the delivery are not in the copy and first hear the next
            // post. The copy also keeps an observer alive while it removes itself.
            snapshot = found->second;
        }
        auto self = std::this_thread::get_id();
        for (const auto& registration : snapshot) {
            {
                std::lock_guard lock(mutex);
                if (registration->removed) {
                    continue;
                }
                // Recorded under the same lock as the check of removed, so remove() either
                // prevents the call or sees it and waits.
                registration->callingThreads.push_back(self);
            }
            CallScope scope{*this, *registration, self};
            registration->observer(object);
        }
    }

    // Ends the record of one observer call, also when the observer throws.
    struct CallScope {
        Impl& impl;
        Registration& registration;
        std::thread::id thread;
        ~CallScope() {
            {
                std::lock_guard lock(impl.mutex);
                auto& calling = registration.callingThreads;
                // Erases one entry only, as outer calls on this thread may still be running.
                calling.erase(std::find(calling.begin(), calling.end(), thread));
            }
            impl.callReturned.notify_all();
        }
    };
};

NotificationCenter& NotificationCenter::shared() {
    // Never deleted, so static objects can still remove their observers during exit.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(const std::string& name, Observer observer) {
    return ObserverToken(impl_, impl_->add(name, std::move(observer)));
}

void NotificationCenter::post(const std::string& name, const nlohmann::json& object) {
    // Held so that an observer destroying this centre cannot pull the state away.
    std::shared_ptr<Impl> impl = impl_;
    impl->post(name, object);
}

ObserverToken::ObserverToken(std::weak_ptr<NotificationCenter::Impl> center, std::uint64_t id)
    : center_(std::move(center)), id_(id) {}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : center_(std::move(other.center_)), id_(std::exchange(other.id_, 0)) {
    other.center_.reset();
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        remove();
        center_ = std::move(other.center_);
        other.center_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken() {
    remove();
}

void ObserverToken::remove() {
    // When the centre is already gone, the lock fails and there is nothing to remove. Clearing
    // both fields makes a second call harmless.
    if (auto center = center_.lock()) {
        center->remove(id_);
    }
    center_.reset();
    id_ = 0;
}

bool ObserverToken::isActive() const {
    auto center = center_.lock();
    return center && center->contains(id_);
}

}  // namespace platform
