#pragma once

#include <filesystem>

namespace platform {

// The user's home folder: HOME when set, else the password entry's, else the
// system temporary folder. Read at every call.
std::filesystem::path homeFolder();

}  // namespace platform
