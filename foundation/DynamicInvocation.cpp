#include "foundation/DynamicInvocation.h"

#include <exception>
#include <string>

#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/ClassRegistry.h"

namespace sdk {

namespace {

constexpr LogLevel traceLevel = LogLevels::kDetail;
constexpr LogLevel failureLevel = LogLevels::kLevel1;

// The log texts of an invocation. These literal texts stand in until the configuration's
// entries (performSelectorLogText1 to 4) are wired in.
struct InvocationLogTexts {
    static std::string calling(std::string_view className, std::string_view methodName) {
        return "perform " + std::string(methodName) + " on " + std::string(className);
    }
    static std::string noClassMethod(std::string_view className, std::string_view methodName) {
        return std::string(className) + " has no method " + std::string(methodName);
    }
    static std::string noInstanceMethod(std::string_view className, std::string_view methodName) {
        return "no instance of " + std::string(className) + " answers " + std::string(methodName);
    }
    static std::string wrongCount(std::size_t expected, std::size_t given) {
        return "argument count mismatch: expected " + std::to_string(expected) + ", given " +
               std::to_string(given);
    }
    static std::string failed(std::string_view methodName, const char* reason) {
        return "method " + std::string(methodName) + " failed: " + reason;
    }
};

}  // namespace

nlohmann::json DynamicInvocation::performWithArguments(std::string_view className,
                                                       std::string_view methodName,
                                                       std::vector<nlohmann::json> arguments) {
    SDKLogger::logMessage(traceLevel, __FILE__, __func__, __LINE__, nullptr,
                          InvocationLogTexts::calling(className, methodName));
    const auto method = platform::ClassRegistry::shared().method(className, methodName);
    if (!method) {
        // A class-level method and an instance-level one are one kind here: both lookups fail.
        SDKLogger::logMessage(failureLevel, __FILE__, __func__, __LINE__, nullptr,
                              InvocationLogTexts::noClassMethod(className, methodName));
        SDKLogger::logMessage(failureLevel, __FILE__, __func__, __LINE__, nullptr,
                              InvocationLogTexts::noInstanceMethod(className, methodName));
        return nullptr;
    }
    if (method->arity() != arguments.size()) {
        SDKLogger::logMessage(failureLevel, __FILE__, __func__, __LINE__, nullptr,
                              InvocationLogTexts::wrongCount(method->arity(), arguments.size()));
        return nullptr;
    }
    try {
        return (*method)(arguments);
    } catch (const std::exception& error) {
        SDKLogger::logMessage(failureLevel, __FILE__, __func__, __LINE__, nullptr,
                              InvocationLogTexts::failed(methodName, error.what()));
        return nullptr;
    }
}

}  // namespace sdk
