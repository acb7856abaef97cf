#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/CoreStringTable.h"

namespace sdk {

// Finds one partner's adapter by the class name the configuration gives, afresh on every call,
// and sends it operations by name. A name that is empty or that nobody registered means the
// partner is off: operations then do nothing and answer null. The first lookup in the process
// logs, once even when two threads race, whether the adapter was found. Any thread.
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
    // does not have answers null, logged by the invocation).
    std::optional<nlohmann::json> send(std::string_view operation,
                                       std::vector<nlohmann::json> arguments = {});

  private:
    void logFirstLookup(const std::optional<std::string>& className);

    Description description_;
    std::once_flag logged_;
};

}  // namespace sdk
