#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/CoreStringTable.h"
#include "platform/runtime/ClassRegistry.h"

namespace sdk {

// Finds one partner's adapter by the class name the configuration gives and sends it operations
// by name. A name that is empty or that nobody registered means the partner is off: operations
// then do nothing and answer null. What a lookup found (the adapter, and each operation's method)
// is kept and looked up again once the class registry or the configured name changes, so a
// tracked event pays no name look-ups. The first lookup in the process logs, once even when two
// threads race, whether the adapter was found. Any thread.
class AdapterBridge {
  public:
    using Entry = std::optional<std::string> CoreStringTable::*;
    enum class FoundMessage { none, version, text };
    enum class Target { theClass, sharedInstance };

    struct Description {
        Entry className;
        Entry logTag;  // nullptr: the bridge logs nothing
        FoundMessage found;
        Target target;
    };

    explicit AdapterBridge(Description description) : description_(description) {}
    AdapterBridge(const AdapterBridge&) = delete;
    AdapterBridge& operator=(const AdapterBridge&) = delete;

    // The registered name that receives the operations: the class, or for a shared-instance
    // adapter the name its `shared` answers. Nothing when the adapter is absent.
    std::optional<std::string> adapterClass();
    bool isPresent() { return adapterClass().has_value(); }
    // The operation's answer, or nothing when the adapter is absent (an operation the adapter
    // does not have answers null, logged by the invocation). The arguments become JSON only
    // when the adapter is there.
    template <class... Arguments>
    std::optional<nlohmann::json> send(std::string_view operation, Arguments&&... arguments) {
        auto found = resolve(operation);
        if (!found) {
            return std::nullopt;
        }
        // On the stack: the operation only reads them.
        const std::array<nlohmann::json, sizeof...(Arguments)> boxed{
            nlohmann::json(std::forward<Arguments>(arguments))...};
        return invoke(*found, operation, boxed);
    }

  private:
    // An operation of the adapter as last looked up.
    struct Resolved {
        std::string target;
        std::optional<platform::ClassMethod> method;
    };
    struct Operation {
        std::string name;
        std::shared_ptr<const Resolved> resolved;
    };

    std::optional<std::string> lookUpAdapterClass();
    // The adapter and the operation's method, from what was kept while it still holds.
    // Nothing when the adapter is absent.
    std::shared_ptr<const Resolved> resolve(std::string_view operation);
    static nlohmann::json invoke(const Resolved& found, std::string_view operation,
                                 std::span<const nlohmann::json> arguments);
    void logFirstLookup(const std::optional<std::string>& className);

    Description description_;
    std::once_flag logged_;
    // What the last lookup found, valid for that registry generation and configured name.
    std::mutex keptMutex_;
    bool kept_ = false;
    std::uint64_t keptGeneration_ = 0;
    std::optional<std::string> keptName_;
    std::optional<std::string> keptTarget_;
    std::vector<Operation> keptOperations_;
};

}  // namespace sdk
