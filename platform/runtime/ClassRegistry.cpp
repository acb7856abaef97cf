#include "platform/runtime/ClassRegistry.h"

#include <mutex>
#include <stdexcept>

namespace platform {

ClassMethod::ClassMethod(std::size_t arity, Body body)
    : arity_(arity), body_(std::make_shared<const Body>(std::move(body))) {
    if (arity_ > maxArguments) {
        throw std::invalid_argument("a class method takes at most six arguments");
    }
    if (!*body_) {
        throw std::invalid_argument("a class method needs a body");
    }
}

nlohmann::json ClassMethod::operator()(std::span<const nlohmann::json> arguments) const {
    return (*body_)(arguments);
}

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const std::string& className, Methods methods) {
    std::unique_lock lock(mutex_);
    auto& classMethods = classes_[className];
    for (auto& [name, method] : methods) {
        classMethods.insert_or_assign(std::move(name), std::move(method));
    }
    generation_.fetch_add(1, std::memory_order_release);
}

void ClassRegistry::registerMethod(const std::string& className, const std::string& methodName,
                                   ClassMethod method) {
    std::unique_lock lock(mutex_);
    classes_[className].insert_or_assign(methodName, std::move(method));
    generation_.fetch_add(1, std::memory_order_release);
}

void ClassRegistry::unregisterClass(std::string_view className) {
    std::unique_lock lock(mutex_);
    if (auto found = classes_.find(className); found != classes_.end()) {
        classes_.erase(found);
        generation_.fetch_add(1, std::memory_order_release);
    }
}

bool ClassRegistry::hasClass(std::string_view className) const {
    std::shared_lock lock(mutex_);
    return classes_.find(className) != classes_.end();
}

std::optional<ClassMethod> ClassRegistry::method(std::string_view className,
                                                 std::string_view methodName) const {
    std::shared_lock lock(mutex_);
    const auto found = classes_.find(className);
    if (found == classes_.end()) {
        return std::nullopt;
    }
    const auto method = found->second.find(methodName);
    if (method == found->second.end()) {
        return std::nullopt;
    }
    return method->second;
}

nlohmann::json ClassRegistry::perform(std::string_view className, std::string_view methodName,
                                      std::vector<nlohmann::json> arguments) const {
    const auto found = method(className, methodName);
    if (!found || found->arity() != arguments.size()) {
        return nullptr;
    }
    return (*found)(arguments);
}

ClassRegistrar::ClassRegistrar(const std::string& className,
                               std::initializer_list<std::pair<std::string, ClassMethod>> methods) {
    ClassRegistry::shared().registerClass(className, ClassRegistry::Methods(methods));
}

}  // namespace platform
