#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

namespace detail {

template <class F, std::size_t... I>
constexpr bool invocableWithJson(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, decltype((void)I, std::declval<const nlohmann::json&>())...>;
}

// The smallest number of JSON arguments (0 to 6) the callable accepts, or -1.
template <class F>
constexpr int jsonArityOf() {
    return [&]<std::size_t... N>(std::index_sequence<N...>) {
        int arity = -1;
        ((arity < 0 && invocableWithJson<F>(std::make_index_sequence<N>()) ? arity = int(N) : 0),
         ...);
        return arity;
    }
    (std::make_index_sequence<7>());
}

}  // namespace detail

// One method of a registered class: a fixed number of JSON arguments (0 to 6) and a JSON
// result (null for a method that answers nothing).
class ClassMethod {
  public:
    static constexpr std::size_t maxArguments = 6;
    using Body = std::function<nlohmann::json(std::span<const nlohmann::json>)>;

    // Throws std::invalid_argument for more than six arguments or an empty body.
    ClassMethod(std::size_t arity, Body body);

    // From a callable taking JSON arguments; its arity is the smallest count it accepts. A void
    // result answers null; any other result is converted to JSON.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ClassMethod> &&
             detail::jsonArityOf<std::decay_t<F>>() >= 0) ClassMethod(F&& callable)
        : ClassMethod(detail::jsonArityOf<std::decay_t<F>>(),
                      bodyOf<detail::jsonArityOf<std::decay_t<F>>()>(std::forward<F>(callable))) {}

    std::size_t arity() const { return arity_; }
    // The caller passes exactly arity() arguments.
    nlohmann::json operator()(std::span<const nlohmann::json> arguments) const;

  private:
    template <std::size_t N, class F>
    static Body bodyOf(F&& callable) {
        return [f = std::forward<F>(callable)](std::span<const nlohmann::json> arguments) mutable {
            return [&]<std::size_t... I>(std::index_sequence<I...>)->nlohmann::json {
                if constexpr (std::is_void_v<std::invoke_result_t<
                                  decltype(f)&, decltype((void)I, arguments[0])...>>) {
                    std::invoke(f, arguments[I]...);
                    return nullptr;
                } else {
                    return nlohmann::json(std::invoke(f, arguments[I]...));
                }
            }
            (std::make_index_sequence<N>());
        };
    }

    std::size_t arity_;
    std::shared_ptr<const Body> body_;
};

// The named classes reachable by name at run time, each with named methods. A missing name
// means the feature behind it is off. Registration and lookup are safe from any thread;
// methods run outside the registry's lock, so a method may use the registry itself.
class ClassRegistry {
  public:
    using Methods = std::vector<std::pair<std::string, ClassMethod>>;

    static ClassRegistry& shared();

    // Adds the class (if new) and its methods; a method of the same name is replaced.
    void registerClass(const std::string& className, Methods methods = {});
    void registerMethod(const std::string& className, const std::string& methodName,
                        ClassMethod method);
    void unregisterClass(std::string_view className);

    bool hasClass(std::string_view className) const;
    // Changes with every registration and removal, so a caller that keeps a method it looked up
    // knows when to look again.
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    std::optional<ClassMethod> method(std::string_view className,
                                      std::string_view methodName) const;

    // The method's answer, or null when the class or method is missing or the argument count is
    // not the method's.
    nlohmann::json perform(std::string_view className, std::string_view methodName,
                           std::vector<nlohmann::json> arguments) const;

  private:
    mutable std::shared_mutex mutex_;
    std::atomic<std::uint64_t> generation_{0};
    std::map<std::string, std::map<std::string, ClassMethod, std::less<>>, std::less<>> classes_;
};

// Registers a class in the shared registry when constructed, so a class can register itself
// from a static object: `static platform::ClassRegistrar registrar{"Name", {{"run", fn}}};`.
class ClassRegistrar {
  public:
    ClassRegistrar(const std::string& className,
                   std::initializer_list<std::pair<std::string, ClassMethod>> methods);
};

}  // namespace platform
