/*
 * Turns an adapter's class name from the configuration into a registered target and calls
 * operations on it by name. A send goes through resolve, which answers from the kept results or
 * calls adapterClass and then asks the registry for the method; invoke performs what was found.
 * The kept fields share one mutex and hold for a single registry generation and configured name,
 * so a change in either leads to a new lookup.
 */
#include "adapters/AdapterBridge.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/invocation/DynamicInvocation.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"

namespace sdk {
namespace {

constexpr const char* kSharedOperation = "shared";
constexpr const char* kVersionOperation = "sdkVersion";

std::string textOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> AdapterBridge::adapterClass() {
    const CoreStringTable& strings = SDKConfig::shared().strings();
    const std::optional<std::string>& name = strings.*description_.className;
    // Read before the lookup on purpose: if the registry changes while the lookup runs, the result
    // is stored under the older generation, and the next call sees a mismatch and looks again.
    const std::uint64_t generation = platform::ClassRegistry::shared().generation();
    {
        std::lock_guard lock(keptMutex_);
        // An absent adapter is a kept result too: kept_ is then true and keptTarget_ empty, so a
        // partner that is off costs no repeated lookup.
        if (kept_ && keptGeneration_ == generation && keptName_ == name) {
            return keptTarget_;
        }
    }
    // Looked up outside the lock: a shared-instance adapter is asked for its instance.
    auto target = lookUpAdapterClass();
    std::lock_guard lock(keptMutex_);
    kept_ = true;
    keptGeneration_ = generation;
    keptName_ = name;
    keptTarget_ = target;
    // These methods were looked up on the earlier target and must not be used with the new one.
    keptOperations_.clear();
    return target;
}

std::shared_ptr<const AdapterBridge::Resolved> AdapterBridge::resolve(std::string_view operation) {
    const std::optional<std::string>& name = SDKConfig::shared().strings().*description_.className;
    const std::uint64_t generation = platform::ClassRegistry::shared().generation();
    {
        std::lock_guard lock(keptMutex_);
        if (kept_ && keptGeneration_ == generation && keptName_ == name) {
            if (!keptTarget_) {
                return nullptr;
            }
            for (const auto& kept : keptOperations_) {
                if (kept.name == operation) {
                    return kept.resolved;
                }
            }
        }
    }
    auto target = adapterClass();
    if (!target) {
        return nullptr;
    }
    auto method = platform::ClassRegistry::shared().method(*target, operation);
    // Shared, so a caller can go on using its result after another thread has cleared the kept
    // list. An operation without a method is kept as well, with an empty method.
    auto resolved = std::make_shared<const Resolved>(Resolved{*target, std::move(method)});
    std::lock_guard lock(keptMutex_);
    // Kept only when nothing changed meanwhile; otherwise the next call looks again.
    if (keptGeneration_ == generation && keptTarget_ == target) {
        keptOperations_.push_back({std::string(operation), resolved});
    }
    return resolved;
}

nlohmann::json AdapterBridge::invoke(const Resolved& found, std::string_view operation,
                                     std::span<const nlohmann::json> arguments) {
    return DynamicInvocation::performMethod(found.target, operation, found.method, arguments);
}

std::optional<std::string> AdapterBridge::lookUpAdapterClass() {
    const CoreStringTable& strings = SDKConfig::shared().strings();
    const std::string name = entryText(strings.*description_.className);
    const bool found = !name.empty() && platform::ClassRegistry::shared().hasClass(name);
    std::optional<std::string> className = found ? std::optional(name) : std::nullopt;
    // Runs before the instance is asked for, so the log tells of the configured class alone.
    std::call_once(logged_, [&] { logFirstLookup(className); });
    if (!className || description_.target == Target::theClass) {
        return className;
    }
    const std::string instance = textOf(DynamicInvocation::perform(*className, kSharedOperation));
    // The instance is a name as well, and it counts only if it is registered itself.
    if (instance.empty() || !platform::ClassRegistry::shared().hasClass(instance)) {
        return std::nullopt;
    }
    return instance;
}

void AdapterBridge::logFirstLookup(const std::optional<std::string>& className) {
    // The null tag has to be ruled out first, because the tag is dereferenced below.
    if (!description_.logTag || description_.found == FoundMessage::none) {
        return;
    }
    const CoreStringTable& strings = SDKConfig::shared().strings();
    const nlohmann::json context = entryText(strings.*description_.logTag);
    if (!className) {
        SDKLogger::log(LogLevels::kDebug, __FILE__, __func__, __LINE__, context,
                       strings.adapterNotFoundLogText);
    } else if (description_.found == FoundMessage::text) {
        SDKLogger::log(LogLevels::kDebug, __FILE__, __func__, __LINE__, context,
                       strings.adapterFoundLogText);
    } else {
        const std::string version =
            textOf(DynamicInvocation::perform(*className, kVersionOperation));
        SDKLogger::log(LogLevels::kDebug, __FILE__, __func__, __LINE__, context,
                       strings.adapterFoundLogFormat, version);
    }
}

}  // namespace sdk
