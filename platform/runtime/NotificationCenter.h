#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class ObserverToken;

// Named notifications with a JSON object, delivered synchronously on the
// posting thread to every observer of that name, in registration order. No
// lock is held while observers run, so an observer may post, add or remove.
// An observer added during a delivery first hears the next post; one removed
// during a delivery is not called again, and removal from another thread
// waits until that thread's call of the observer has returned.
class NotificationCenter {
  public:
    using Observer = std::function<void(const nlohmann::json& object)>;

    static NotificationCenter& shared();

    [[nodiscard]] ObserverToken addObserver(const std::string& name, Observer observer);
    void post(const std::string& name, const nlohmann::json& object = nullptr);

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

  private:
    friend class ObserverToken;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Keeps an observer registered; destroying it removes the observer. A token
// may outlive its centre (it then does nothing).
class ObserverToken {
  public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void remove();
    bool isActive() const;

  private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<NotificationCenter::Impl> center, std::uint64_t id);
    std::weak_ptr<NotificationCenter::Impl> center_;
    std::uint64_t id_ = 0;
};

}  // namespace platform
