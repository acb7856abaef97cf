#include "platform/runtime/Bundle.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"

#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

nlohmann::json readInfo(const fs::path& file) {
    const std::optional<std::string> text = AtomicFile::read(file);
    if (!text) {
        std::cerr << "Bundle: cannot read " << file.string() << ": missing or unreadable\n";
        return nlohmann::json::object();
    }
    std::string problem;
    std::optional<nlohmann::json> info = BoundedJson::parseObject(*text, problem);
    if (!info) {
        std::cerr << "Bundle: " << file.string() << " " << problem << "\n";
        return nlohmann::json::object();
    }
    return std::move(*info);
}

fs::path defaultMainPath() {
    if (const char* bundle = std::getenv("APP_BUNDLE"); bundle != nullptr && *bundle != '\0') {
        return bundle;
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "Bundle: cannot locate the executable: " << error.message() << "\n";
        return fs::current_path(error);
    }
    return executable.parent_path();
}

struct MainBundles {
    std::mutex mutex;
    // Every main bundle made so far, so references handed out stay valid.
    std::deque<Bundle> bundles;
};

MainBundles& mainBundles() {
    static MainBundles instance;
    return instance;
}

}  // namespace

Bundle::Bundle(fs::path path) : path_(std::move(path)), info_(readInfo(path_ / "Info.json")) {}

const Bundle& Bundle::main() {
    MainBundles& state = mainBundles();
    std::lock_guard lock(state.mutex);
    if (state.bundles.empty()) {
        state.bundles.emplace_back(defaultMainPath());
    }
    return state.bundles.back();
}

void Bundle::setMain(std::optional<fs::path> path) {
    MainBundles& state = mainBundles();
    std::lock_guard lock(state.mutex);
    state.bundles.emplace_back(path ? std::move(*path) : defaultMainPath());
}

std::string Bundle::bundleIdentifier() const {
    const auto found = info_.find("CFBundleIdentifier");
    return found != info_.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                const std::string& subdirectory) const {
    const fs::path relative =
        (fs::path(subdirectory) / (type.empty() ? name : name + "." + type)).lexically_normal();
    // A resource name never leads out of the bundle.
    if (name.empty() || relative.is_absolute() || relative == "." || *relative.begin() == "..") {
        return std::nullopt;
    }
    const fs::path candidate = path_ / relative;
    std::error_code error;
    if (!fs::exists(candidate, error)) {
        return std::nullopt;
    }
    return candidate;
}

}  // namespace platform
