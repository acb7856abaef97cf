#include "platform/runtime/AppContainer.h"

#include "platform/runtime/Bundle.h"
#include "platform/runtime/HomeFolder.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

fs::path dataHome() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (fs::path configured = environment("XDG_DATA_HOME"); configured.is_absolute()) {
        return configured;
    }
    return homeFolder() / ".local" / "share";
}

bool isSafeFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

AppContainer::AppContainer(fs::path root) : root_(std::move(root)) {}

AppContainer AppContainer::current() {
    if (std::string configured = environment("APP_CONTAINER"); !configured.empty()) {
        return AppContainer(configured);
    }
    return AppContainer(dataHome() / applicationIdentifier());
}

std::string AppContainer::applicationIdentifier() {
    const Bundle& bundle = Bundle::main();
    std::string identifier = bundle.bundleIdentifier();
    if (isSafeFolderName(identifier)) {
        return identifier;
    }
    if (!identifier.empty()) {
        std::cerr << "AppContainer: bundle identifier \"" << identifier << "\" of "
                  << bundle.path().string() << " cannot name a folder; using the executable name\n";
    }
    std::error_code error;
    std::string executable = fs::read_symlink("/proc/self/exe", error).filename().string();
    return isSafeFolderName(executable) ? executable : "app";
}

fs::path AppContainer::documents() const {
    return folder("Documents");
}
fs::path AppContainer::preferences() const {
    return folder("Library/Preferences");
}
fs::path AppContainer::store() const {
    return folder("Library/Store");
}
fs::path AppContainer::caches() const {
    return folder("Library/Caches");
}
fs::path AppContainer::tmp() const {
    return folder("tmp");
}

fs::path AppContainer::keychain() const {
    return folder("Library/Keychain");
}

// The container's own folders, from the root down, are owner-only, also when an older version
// left them open to others. Folders above the root are not the app's to change.
fs::path AppContainer::folder(const fs::path& relative) const {
    std::error_code ignored;  // a later write reports a folder it cannot use
    fs::create_directories(root_, ignored);
    fs::path path = root_;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ignored);
    for (const fs::path& part : relative) {
        path /= part;
        fs::create_directory(path, ignored);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
    return path;
}

}  // namespace platform
