#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/ClassRegistry.h"

namespace sdk {

// Calls a method of a class that is known only by name at run time (the named-class registry),
// as the late-bound partner bridges do. Each call is traced at level 7; a missing class or
// method, or an argument count other than the method's, is logged at level 1 and answers null.
class DynamicInvocation {
  public:
    static constexpr std::size_t maxArguments = 6;

    static nlohmann::json performWithArguments(std::string_view className,
                                               std::string_view methodName,
                                               std::vector<nlohmann::json> arguments);
    // The same with the method looked up already by the caller (nothing: the class or the method
    // is missing), traced and checked alike. The arguments stay the caller's.
    static nlohmann::json performMethod(std::string_view className, std::string_view methodName,
                                        const std::optional<platform::ClassMethod>& method,
                                        std::span<const nlohmann::json> arguments);

    // Zero to six arguments; an absent argument (std::nullopt, an empty optional, nullptr)
    // is passed as null.
    template <class... Arguments>
    requires(sizeof...(Arguments) <= maxArguments) static nlohmann::json
        perform(std::string_view className, std::string_view methodName, Arguments&&... arguments) {
        std::vector<nlohmann::json> boxed;
        boxed.reserve(sizeof...(Arguments));
        (boxed.push_back(box(std::forward<Arguments>(arguments))), ...);
        return performWithArguments(className, methodName, std::move(boxed));
    }

  private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    template <class T>
    static nlohmann::json box(T&& argument) {
        using Plain = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Plain, std::nullopt_t>) {
            return nullptr;
        } else if constexpr (IsOptional<Plain>::value) {
            return argument ? nlohmann::json(*std::forward<T>(argument)) : nlohmann::json();
        } else {
            return nlohmann::json(std::forward<T>(argument));
        }
    }
};

}  // namespace sdk
