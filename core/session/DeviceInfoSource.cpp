/*
 * Fills a DeviceInfo from AppInfo, the network monitor, the shared screen, the locale and the
 * configuration. The partner ids come from a callback instead, kept in a function-local static
 * that setPartnerIdSource() replaces. current() calls it at each read, so ids that arrive late
 * appear in the next description without registering again.
 */
#include "core/session/DeviceInfoSource.h"

#include <utility>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "foundation/device/NetworkMonitor.h"
#include "platform/device/Locale.h"
#include "platform/runtime/UserDefaults.h"
#include "platform/ui/Screen.h"

namespace sdk {
namespace {

// The first preferred language the user defaults keep under the configured key, else the
// locale's first.
std::string preferredLanguage(const CoreStringTable& strings) {
    if (auto stored =
            platform::UserDefaults::standard().getJson(entryText(strings.deviceInfoStoredKey))) {
        // front() is undefined on an empty array and get() throws on a value of another type, so a
        // stored value of another shape falls through to the locale.
        if (stored->is_array() && !stored->empty() && stored->front().is_string()) {
            return stored->front().get<std::string>();
        }
    }
    const auto languages = platform::Locale::preferredLanguages();
    return languages.empty() ? std::string() : languages.front();
}

// A static inside the function is built at its first use, so a source can be set even while other
// static objects are still being initialised.
DeviceInfoSource::PartnerIdSource& partnerIdSource() {
    static DeviceInfoSource::PartnerIdSource source;
    return source;
}

}  // namespace

void DeviceInfoSource::setPartnerIdSource(PartnerIdSource source) {
    partnerIdSource() = std::move(source);
}

DeviceInfo DeviceInfoSource::current() {
    const SDKConfig& config = SDKConfig::shared();
    const auto& strings = config.strings();
    const auto& screen = platform::ui::Screen::shared();
    const auto orientation = screen.profile().orientation;
    // Both upright orientations count as portrait; whatever else the profile reports takes the
    // other configured value.
    const bool portrait = orientation == platform::ui::Orientation::portrait ||
                          orientation == platform::ui::Orientation::portraitUpsideDown;

    DeviceInfo info;
    info.deviceName = AppInfo::deviceName();
    info.advertisingIdentifier = AppInfo::advertisingIdentifier();
    info.vendorIdentifier = AppInfo::vendorIdentifier();
    info.deviceModel = AppInfo::deviceModel();
    info.systemVersion = AppInfo::systemVersion();
    info.deviceKind = strings.deviceInfoFixedValue;
    // Built in place: assigning the literal to the optional makes GCC 12 warn (-Wrestrict).
    info.deviceFlag.emplace(kDeviceFlag);
    info.homeDirectoryName = AppInfo::homeDirectoryName();
    info.networkType = NetworkMonitor::shared().networkType();
    info.language = preferredLanguage(strings);
    info.screenScale = screen.scale();
    info.orientation = portrait ? strings.deviceInfoChoiceValue2 : strings.deviceInfoChoiceValue1;
    info.launchURL = config.launchURLString();
    info.cellularService = AppInfo::hasCellularService();
    // Calling an empty std::function throws std::bad_function_call, so without a source the ids
    // are default-built, that is, empty strings.
    const PartnerIds ids = partnerIdSource() ? partnerIdSource()() : PartnerIds{};
    info.appsFlyerId = ids.attributionId;
    info.firebaseInstanceId = ids.analyticsId;
    return info;
}

}  // namespace sdk
