#include "tests/support/ServerBoundBundle.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace testsupport {
namespace {

// The SDK's resource bundle: the one "*.bundle" folder of the app bundle.
std::filesystem::path resourceBundleIn(const std::filesystem::path& bundle) {
    for (const auto& entry : std::filesystem::directory_iterator(bundle)) {
        if (entry.is_directory() && entry.path().extension() == ".bundle") {
            return entry.path();
        }
    }
    throw std::runtime_error("no resource bundle in " + bundle.string());
}

nlohmann::json readObject(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!file || !json.is_object()) {
        throw std::runtime_error("cannot read the configuration " + path.string());
    }
    return json;
}

}  // namespace

ServerBoundBundle::ServerBoundBundle(const std::filesystem::path& builtBundle,
                                     const std::string& hostURL,
                                     const std::filesystem::path& configuration)
    : path_(folder_.path() / "Game.app") {
    const std::filesystem::path resources = resourceBundleIn(builtBundle);
    nlohmann::json config = readObject(configuration);
    config["initialHostURL"] = hostURL;

    std::filesystem::create_directories(path_);
    for (const auto& entry : std::filesystem::directory_iterator(builtBundle)) {
        if (entry.path() != resources) {
            std::filesystem::create_symlink(entry.path(), path_ / entry.path().filename());
        }
    }
    const std::filesystem::path ownResources = path_ / resources.filename();
    std::filesystem::create_directories(ownResources);
    const std::string configName = "sdk-config.json";
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
        if (entry.path().filename() != configName) {
            std::filesystem::create_symlink(entry.path(), ownResources / entry.path().filename());
        }
    }
    std::ofstream(ownResources / configName) << config.dump(2);
}

}  // namespace testsupport
