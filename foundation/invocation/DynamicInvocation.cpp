#include "foundation/invocation/DynamicInvocation.h"

#include <exception>

#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"

namespace sdk {

namespace {

constexpr LogLevel traceLevel = LogLevels::kDebug;
constexpr LogLevel failureLevel = LogLevels::kError;

}  // namespace

nlohmann::json DynamicInvocation::performWithArguments(std::string_view className,
                                                       std::string_view methodName,
                                                       std::vector<nlohmann::json> arguments) {
    return performMethod(className, methodName,
                         platform::ClassRegistry::shared().method(className, methodName),
                         arguments);
}

nlohmann::json DynamicInvocation::performMethod(std::string_view className,
                                                std::string_view methodName,
                                                const std::optional<platform::ClassMethod>& method,
                                                std::span<const nlohmann::json> arguments) {
    const CoreStringTable& texts = SDKConfig::shared().strings();
    SDK_LOG(traceLevel, texts.performSelectorLogText1, className, methodName);
    if (!method) {
        // A class-level method and an instance-level one are one kind here: both lookups fail.
        SDK_LOG(failureLevel, texts.performSelectorLogText2);
        SDK_LOG(failureLevel, texts.performSelectorLogText3);
        return nullptr;
    }
    if (method->arity() != arguments.size()) {
        SDK_LOG(failureLevel, texts.performSelectorLogText4, method->arity(), arguments.size());
        return nullptr;
    }
    try {
        return (*method)(arguments);
    } catch (const std::exception& error) {
        SDK_LOG(failureLevel, texts.performSelectorFailureLogText, className, methodName,
                error.what());
        return nullptr;
    }
}

}  // namespace sdk
