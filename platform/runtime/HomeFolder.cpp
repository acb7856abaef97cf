/*
 * Tries three sources in turn, moving on only when one yields nothing; an empty HOME counts as
 * unset.
 */
#include "platform/runtime/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace platform {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // Holds the strings that entry points to, so the returned path copies pw_dir.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace platform
