#pragma once

#include <string_view>

namespace platform {

// Writes every byte to the descriptor, going on after short writes and interrupted calls.
// Answers false when a write fails (errno says why).
bool writeAll(int fd, std::string_view bytes);

}  // namespace platform
