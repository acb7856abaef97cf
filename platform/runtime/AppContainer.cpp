#include "platform/runtime/AppContainer.h"

#include "platform/runtime/Bundle.h"
#include "platform/runtime/HomeFolder.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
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

// Once per folder: the accessors run at every use.
void reportUnusableFolder(const fs::path& path, const std::error_code& error) {
    static std::mutex mutex;
    static std::set<fs::path> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(path).second) {
        std::cerr << "AppContainer: cannot create " << path.string() << ": " << error.message()
                  << "; nothing kept there will last\n";
    }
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
    // Made one level at a time, so every folder of the container is owner-only (0700), and
    // one that cannot be made is reported with its path.
    std::error_code error;
    std::error_code ignored;  // a folder left with other modes still works
    fs::create_directories(root_, error);
    if (error) {
        reportUnusableFolder(root_ / relative, error);
        return root_ / relative;
    }
    fs::path path = root_;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ignored);
    for (const fs::path& part : relative) {
        path /= part;
        fs::create_directory(path, error);
        if (error) {
            reportUnusableFolder(root_ / relative, error);
            return root_ / relative;
        }
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
    return path;
}

}  // namespace platform
