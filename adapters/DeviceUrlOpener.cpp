/*
 * Answers whether an address can be opened by asking the device's opener for a refusal, and
 * reports an open as successful when it ends without an error.
 */
#include "adapters/DeviceUrlOpener.h"

#include <utility>

#include "platform/device/URLOpener.h"

namespace sdk {

bool DeviceUrlOpener::canOpen(const std::string& url) const {
    return !platform::URLOpener::refusal(url).has_value();
}

void DeviceUrlOpener::open(const std::string& url, std::function<void(bool opened)> completion) {
    platform::URLOpener::shared().open(
        url, [completion = std::move(completion)](const std::optional<platform::Error>& error) {
            if (completion) {
                completion(!error);
            }
        });
}

}  // namespace sdk
