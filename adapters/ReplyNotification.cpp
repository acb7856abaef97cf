#include "adapters/ReplyNotification.h"

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "platform/runtime/NotificationCenter.h"

namespace sdk {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, platform::ObserverToken> waiting;
    std::vector<platform::ObserverToken> lasting;
};

Registry& registry() {
    static Registry* instance = new Registry();  // lives past static destruction
    return *instance;
}

std::string freshName() {
    static std::atomic<unsigned long long> counter{0};
    return "sdk.adapters.reply." + std::to_string(++counter);
}

void deliver(const ReplyNotification::Handler& handler, const nlohmann::json& reply) {
    try {
        handler(reply);
    } catch (const std::exception&) {
        // A handler that throws loses its answer, never the poster's thread.
    }
}

}  // namespace

std::string ReplyNotification::once(Handler handler) {
    const std::string name = freshName();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto token = platform::NotificationCenter::shared().addObserver(
        name, [name, answered, handler = std::move(handler)](const nlohmann::json& reply) {
            if (answered->exchange(true)) {
                return;
            }
            platform::ObserverToken finished;
            {
                std::lock_guard lock(registry().mutex);
                auto found = registry().waiting.find(name);
                if (found != registry().waiting.end()) {
                    finished = std::move(found->second);
                    registry().waiting.erase(found);
                }
            }
            if (handler) {
                deliver(handler, reply);
            }
        });
    std::lock_guard lock(registry().mutex);
    registry().waiting.emplace(name, std::move(token));
    return name;
}

std::string ReplyNotification::lasting(Handler handler) {
    const std::string name = freshName();
    auto token = platform::NotificationCenter::shared().addObserver(
        name, [handler = std::move(handler)](const nlohmann::json& reply) {
            if (handler) {
                deliver(handler, reply);
            }
        });
    std::lock_guard lock(registry().mutex);
    registry().lasting.push_back(std::move(token));
    return name;
}

std::size_t ReplyNotification::pendingCount() {
    std::lock_guard lock(registry().mutex);
    return registry().waiting.size();
}

}  // namespace sdk
