#pragma once

#include "platform/runtime/Bundle.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Typed reading of a bundle's Info.json and of its localized counterparts,
// `<language>.lproj/InfoPlist.json` (an object of the keys it overrides).
// The localized files are read at every call.
class BundleInfo {
  public:
    explicit BundleInfo(const Bundle& bundle);
    static BundleInfo main();

    // A text entry; nothing when absent or not text.
    std::optional<std::string> string(const std::string& key) const;
    // The entry from the localized info of the first preferred language that
    // has one (Locale::preferredLanguages, matched whole, then by language alone).
    std::optional<std::string> localizedString(const std::string& key) const;
    std::optional<std::string> localizedString(const std::string& key,
                                               const std::vector<std::string>& languages) const;

    std::string bundleIdentifier() const;  // CFBundleIdentifier
    std::string bundleName() const;        // CFBundleName
    std::string shortVersion() const;      // CFBundleShortVersionString
    std::string buildVersion() const;      // CFBundleVersion
    // Every scheme of every CFBundleURLTypes entry, in order.
    std::vector<std::string> urlSchemes() const;
    // The entries named "...UsageDescription" (why the app asks for a permission).
    std::map<std::string, std::string> usageDescriptions() const;
    // CFBundleIcons.CFBundlePrimaryIcon.CFBundleIconFiles.
    std::vector<std::string> iconFiles() const;

  private:
    std::filesystem::path path_;
    nlohmann::json info_;
};

}  // namespace platform
