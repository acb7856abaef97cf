#include "foundation/device/AppInfo.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/TrackingPreparation.h"
#include "platform/device/AdvertisingIdentifier.h"
#include "platform/device/BundleInfo.h"
#include "platform/device/Device.h"
#include "platform/runtime/AppContainer.h"

#include <array>
#include <charconv>
#include <span>

namespace sdk {

namespace {

// A mobile country or network code that reads as a whole number of at least 1.
bool isValidCode(const std::string& code) {
    long value = 0;
    const auto* end = code.data() + code.size();
    const auto [stop, error] = std::from_chars(code.data(), end, value);
    return !code.empty() && error == std::errc() && stop == end && value >= 1;
}

using TextEntry = std::optional<std::string> CoreStringTable::*;

// The configured name of a known number, else the configured format filled with the number.
std::string nameFromTable(long number, std::span<const TextEntry> names, TextEntry otherFormat) {
    const CoreStringTable& strings = SDKConfig::shared().strings();
    if (number >= 0 && static_cast<std::size_t>(number) < names.size()) {
        return entryText(strings.*names[static_cast<std::size_t>(number)]);
    }
    return ConfigFormat::format(entryText(strings.*otherFormat), {number});
}

}  // namespace

std::optional<std::filesystem::path> AppInfo::appIconPath() {
    const auto files = platform::BundleInfo::main().iconFiles();
    if (files.empty()) {
        return std::nullopt;
    }
    const auto& bundle = platform::Bundle::main();
    const auto& name = files.back();
    for (const auto& [file, type] : std::initializer_list<std::pair<std::string, std::string>>{
             {name, ""}, {name, "png"}, {name + "@2x", "png"}, {name + "@3x", "png"}}) {
        if (auto path = bundle.pathForResource(file, type)) {
            return path;
        }
    }
    return std::nullopt;
}

std::string AppInfo::bundleIdentifier() {
    return platform::BundleInfo::main().bundleIdentifier();
}

std::string AppInfo::appVersion() {
    return platform::BundleInfo::main().shortVersion();
}

std::string AppInfo::appDisplayName() {
    const auto info = platform::BundleInfo::main();
    if (auto localized = info.localizedString("CFBundleDisplayName")) {
        return *localized;
    }
    if (auto plain = info.string("CFBundleDisplayName")) {
        return *plain;
    }
    return info.bundleName();
}

std::string AppInfo::deviceName() {
    return platform::Device::shared().name();
}

std::string AppInfo::advertisingIdentifier() {
    return platform::AdvertisingIdentifier::current();
}

std::string AppInfo::vendorIdentifier() {
    return platform::Device::shared().identifierForVendor().value_or("");
}

std::string AppInfo::deviceModel() {
    return platform::Device::shared().machine();
}

std::string AppInfo::systemVersion() {
    return platform::Device::shared().systemVersion();
}

std::string AppInfo::homeDirectoryName() {
    auto root = platform::AppContainer::current().root().lexically_normal();
    if (!root.has_filename()) {
        root = root.parent_path();  // "/data/app/" names "app"
    }
    return root.filename().string();
}

bool AppInfo::hasCellularService() {
    return hasCellularService(platform::TelephonyInfo::current());
}

bool AppInfo::hasCellularService(const platform::TelephonyInfo& telephony) {
    for (const auto& [service, carrier] : telephony.carriers) {
        if (!carrier || !isValidCode(carrier->mobileCountryCode) ||
            !isValidCode(carrier->mobileNetworkCode)) {
            continue;
        }
        const auto radio = telephony.radioAccessTechnology.find(service);
        if (radio != telephony.radioAccessTechnology.end() && !radio->second.empty()) {
            return true;
        }
    }
    return false;
}

void AppInfo::prepareWithCompletion(std::function<void()> completion) {
    TrackingPreparation::shared().prepare(std::move(completion));
}

std::string AppInfo::trackingStatusName(long status) {
    static constexpr std::array<TextEntry, 4> names = {
        &CoreStringTable::trackingStatusNotDeterminedName,
        &CoreStringTable::trackingStatusRestrictedName, &CoreStringTable::trackingStatusDeniedName,
        &CoreStringTable::trackingStatusAuthorizedName};
    return nameFromTable(status, names, &CoreStringTable::trackingStatusOtherFormat);
}

std::string AppInfo::applicationStateName(long state) {
    static constexpr std::array<TextEntry, 3> names = {&CoreStringTable::appStateActiveName,
                                                       &CoreStringTable::appStateInactiveName,
                                                       &CoreStringTable::appStateBackgroundName};
    return nameFromTable(state, names, &CoreStringTable::appStateOtherFormat);
}

}  // namespace sdk
