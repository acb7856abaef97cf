// read-log: the SDK's scrambled log files as readable lines, for a developer.
//
//   read-log FILE...        each day file
//   read-log FOLDER...      every log file of an app container (its log folder and the one
//                           older versions used), or of a log folder itself, oldest day first
//
// The lines go to stdout, a header line before each file when there are several; for each file
// with lines that do not decode, stderr gets their count (an unfinished last line is counted
// apart). Exit status: 0 when every file was read, 1 when one could not be, 2 for no argument.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/logging/LineScrambler.h"
#include "platform/runtime/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// Where the file destination keeps the day files inside a container, and where older versions
// kept them.
const fs::path kLogFolderInContainer = fs::path("Library") / "Caches" / "FileLogDestination";
const fs::path kOlderLogFolderInContainer = fs::path("Documents") / "FileLogDestination";

// The regular, non-hidden files of a folder.
void addDayFiles(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && !name.empty() && name.front() != '.') {
            files.push_back(entry.path());
        }
    }
}

// The day files a path names: itself, or the files of a log folder, or of both log folders of
// a container, in day order (the destination names its files by day); on the same day, the
// older folder's file first.
std::vector<fs::path> logFilesAt(const fs::path& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        return {path};
    }
    std::vector<fs::path> files;
    const bool container = fs::is_directory(path / kLogFolderInContainer, error) ||
                           fs::is_directory(path / kOlderLogFolderInContainer, error);
    if (container) {
        addDayFiles(path / kOlderLogFolderInContainer, files);
        addDayFiles(path / kLogFolderInContainer, files);
    } else {
        addDayFiles(path, files);
    }
    std::stable_sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename() < b.filename();
    });
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: read-log FILE-OR-CONTAINER...\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const auto found = logFilesAt(argv[i]);
        if (found.empty()) {
            std::cerr << "read-log: " << argv[i] << ": no log files\n";
        }
        files.insert(files.end(), found.begin(), found.end());
    }
    int status = 0;
    for (const fs::path& file : files) {
        const auto stored = platform::AtomicFile::read(file);
        if (!stored) {
            std::cerr << "read-log: " << file.string() << ": cannot be read\n";
            status = 1;
            continue;
        }
        const auto read = sdk::LineScrambler::unscrambledText(*stored);
        if (files.size() > 1) {
            std::cout << "== " << file.string() << " ==\n";
        }
        std::cout << read.text;
        if (read.badLines > 0) {
            std::cerr << "read-log: " << file.string() << ": " << read.badLines
                      << (read.badLines == 1 ? " line does" : " lines do") << " not decode\n";
        }
        if (read.unfinished) {
            std::cerr << "read-log: " << file.string() << ": the last line is unfinished\n";
        }
    }
    std::cout.flush();
    return std::cout ? status : 1;
}
