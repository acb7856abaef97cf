#include "engine/velmora/HostBundleValue.h"

#include "platform/runtime/Bundle.h"

namespace velmora {

nlohmann::json hostValueForKey(const std::string& key) {
    const nlohmann::json& info = platform::Bundle::main().infoDictionary();
    const auto found = info.find(key);
    return found != info.end() ? *found : nlohmann::json();
}

}  // namespace velmora
