#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The lines of a text file, without their line breaks; none when the file cannot be read.
std::vector<std::string> linesOf(const std::filesystem::path& path);

}  // namespace testsupport
