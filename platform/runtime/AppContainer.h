#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The app's data container and its standard folders. Each folder accessor
// creates the folder when it is missing; the container and its folders are
// owner-only (0700), and a folder that cannot be created is reported on stderr
// with its path, once per process.
class AppContainer {
  public:
    explicit AppContainer(std::filesystem::path root);

    // The container of the running app: APP_CONTAINER when set, else
    // $XDG_DATA_HOME (default ~/.local/share) / applicationIdentifier(). The
    // environment is read at every call, so a test points the app at a fresh
    // container by setting APP_CONTAINER.
    static AppContainer current();
    // The main bundle's identifier, or the executable's name when the bundle has
    // no usable one.
    static std::string applicationIdentifier();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path documents() const;    // Documents
    std::filesystem::path preferences() const;  // Library/Preferences
    std::filesystem::path keychain() const;     // Library/Keychain
    std::filesystem::path store() const;        // Library/Store
    std::filesystem::path caches() const;       // Library/Caches
    std::filesystem::path tmp() const;          // tmp

  private:
    std::filesystem::path folder(const std::filesystem::path& relative) const;

    std::filesystem::path root_;
};

}  // namespace platform
