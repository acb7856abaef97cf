#include "core/network/HostRotation.h"

#include <stdexcept>
#include <utility>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/UserDefaults.h"

namespace sdk {

HostRotation& HostRotation::shared() {
    static HostRotation rotation({entryText(SDKConfig::shared().strings().initialHostURL)},
                                 platform::UserDefaults::standard());
    return rotation;
}

HostRotation::HostRotation(std::vector<std::string> hosts, platform::UserDefaults& defaults)
    : hosts_(std::move(hosts)), defaults_(defaults) {
    if (hosts_.empty()) {
        throw std::invalid_argument("a host rotation needs at least one host");
    }
}

std::string HostRotation::currentURL() const {
    return ConfigFormat::format(entryText(SDKConfig::shared().strings().hostURLFormat),
                                {currentHost()});
}

void HostRotation::advance() {
    index_ = (index_ + 1) % hosts_.size();
}

void HostRotation::saveIndex() {
    defaults_.setInteger(entryText(SDKConfig::shared().strings().hostRotationDefaultsKey),
                         static_cast<std::int64_t>(index_));
}

std::int64_t HostRotation::storedIndex() const {
    return defaults_.getInteger(entryText(SDKConfig::shared().strings().hostRotationDefaultsKey))
        .value_or(0);
}

}  // namespace sdk
