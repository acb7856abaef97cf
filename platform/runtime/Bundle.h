#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A bundle directory laid out like a mobile app: `Info.json` at the top,
// resources inside, shared libraries under `Frameworks/`.
class Bundle {
  public:
    // Reads `Info.json` at once; a missing or broken one leaves the info empty
    // and writes one line to stderr naming the file and the problem.
    explicit Bundle(std::filesystem::path path);

    // The running app's bundle: the folder named by APP_BUNDLE when set, else the
    // folder holding the executable. Resolved on first use.
    static const Bundle& main();
    // Replaces the main bundle so tests can use fixture bundles; nullopt goes back
    // to the default location. References handed out earlier stay valid.
    static void setMain(std::optional<std::filesystem::path> path);

    const std::filesystem::path& path() const { return path_; }
    // Always an object.
    const nlohmann::json& infoDictionary() const { return info_; }
    // `CFBundleIdentifier` of the info; empty when absent or not text.
    std::string bundleIdentifier() const;

    // `<subdirectory>/<name>.<type>` inside the bundle; nothing when no such file
    // exists. An empty type means the name is the whole file name.
    std::optional<std::filesystem::path> pathForResource(
        const std::string& name, const std::string& type,
        const std::string& subdirectory = {}) const;
    std::filesystem::path frameworksPath() const { return path_ / "Frameworks"; }

  private:
    std::filesystem::path path_;
    nlohmann::json info_;
};

}  // namespace platform
