#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Keeps an observer registered; destroying it removes the observer.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&&) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void remove();
    bool isActive() const;

private:
    friend class NotificationCenter;
    ObserverToken(class NotificationCenter* center, std::uint64_t id);
    class NotificationCenter* center_ = nullptr;
    std::uint64_t id_ = 0;
};

// Named notifications with a JSON object, delivered synchronously on the
// posting thread to every observer of that name, in registration order. No
// lock is held while observers run, so an observer may post, add or remove.
class NotificationCenter {
public:
    using Observer = std::function<void(const nlohmann::json& object)>;

    static NotificationCenter& shared();

    [[nodiscard]] ObserverToken addObserver(const std::string& name, Observer observer);
    void post(const std::string& name, const nlohmann::json& object = nullptr);

    NotificationCenter();
    ~NotificationCenter();

private:
    friend class ObserverToken;
    void removeObserver(std::uint64_t id);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
