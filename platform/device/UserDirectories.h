#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The user's special folders by the XDG user-dirs rules that `xdg-user-dir`
// follows. Read at every call.
class UserDirectories {
  public:
    // XDG_PICTURES_DIR from the environment when it is absolute; else the
    // XDG_PICTURES_DIR entry of $XDG_CONFIG_HOME/user-dirs.dirs (default
    // ~/.config); else ~/Pictures.
    static std::filesystem::path pictures();

    // The folder a user-dirs.dirs text gives `name` (e.g. "XDG_PICTURES_DIR"):
    // the last line of the form NAME="$HOME/..." or NAME="/...", with $HOME
    // replaced by `home`, backslash escapes undone and trailing slashes dropped.
    // Comments and lines of other shapes are ignored.
    static std::optional<std::filesystem::path> fromDirsFile(std::string_view text,
                                                             std::string_view name,
                                                             const std::filesystem::path& home);
};

}  // namespace platform
