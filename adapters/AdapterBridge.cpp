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
    const std::string name = entryText(strings.*description_.className);
    const bool found = !name.empty() && platform::ClassRegistry::shared().hasClass(name);
    std::optional<std::string> className = found ? std::optional(name) : std::nullopt;
    std::call_once(logged_, [&] { logFirstLookup(className); });
    if (!className || description_.target == Target::theClass) {
        return className;
    }
    const std::string instance = textOf(DynamicInvocation::perform(*className, kSharedOperation));
    if (instance.empty() || !platform::ClassRegistry::shared().hasClass(instance)) {
        return std::nullopt;
    }
    return instance;
}

std::optional<nlohmann::json> AdapterBridge::send(std::string_view operation,
                                                  std::vector<nlohmann::json> arguments) {
    const auto target = adapterClass();
    if (!target) {
        return std::nullopt;
    }
    return DynamicInvocation::performWithArguments(*target, operation, std::move(arguments));
}

void AdapterBridge::logFirstLookup(const std::optional<std::string>& className) {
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
