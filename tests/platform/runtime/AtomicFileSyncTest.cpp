// The crash-safe writer's order of system calls, seen by wrapping fsync and rename: this test
// program's own definitions take the place of the C library's for every call in the process.

#include "platform/runtime/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

// What the wrapped calls saw, while a test records.
struct SyncJournal {
    bool recording = false;
    bool failFileSync = false;
    std::vector<std::string> calls;
    std::vector<mode_t> syncedFileModes;
};
SyncJournal journal;

std::string pathOf(int fd) {
    char target[PATH_MAX] = {};
    const std::string link = std::string("/proc/self/fd/") + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? fs::path(std::string(target, length)).filename().string() : "?";
}

template <class Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static auto* real = next<int(int)>("fsync");
    if (journal.recording) {
        struct stat info {};
        ::fstat(fd, &info);
        const bool isFile = S_ISREG(info.st_mode);
        journal.calls.push_back(std::string(isFile ? "fsync file " : "fsync folder ") + pathOf(fd));
        if (isFile) {
            journal.syncedFileModes.push_back(info.st_mode & 0777);
            if (journal.failFileSync) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* real = next<int(const char*, const char*)>("rename");
    if (journal.recording) {
        journal.calls.push_back(std::string("rename ") + fs::path(from).filename().string() +
                                " -> " + fs::path(to).filename().string());
    }
    return real(from, to);
}

namespace {

class AtomicFileSyncTest : public testing::Test {
  protected:
    void SetUp() override { journal = SyncJournal{}; }
    void TearDown() override { journal = SyncJournal{}; }

    std::vector<std::string> namesIn() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir_;
    fs::path file_ = dir_.path() / "prefs.json";
};

TEST_F(AtomicFileSyncTest, TheFileIsSyncedThenRenamedThenTheFolderIsSynced) {
    ASSERT_FALSE(AtomicFile::write(file_, "old"));
    for (const auto mode : {AtomicFile::Mode::normal, AtomicFile::Mode::secret}) {
        journal = SyncJournal{};
        journal.recording = true;
        ASSERT_FALSE(AtomicFile::write(file_, "new", mode));
        journal.recording = false;
        ASSERT_EQ(journal.calls.size(), 3u) << testing::PrintToString(journal.calls);
        const std::string temporary = journal.calls[0].substr(std::string("fsync file ").size());
        EXPECT_EQ(journal.calls[0].rfind("fsync file .prefs.json.tmp-", 0), 0u);
        EXPECT_EQ(journal.calls[1], std::string("rename ") + temporary + " -> prefs.json");
        EXPECT_EQ(journal.calls[2], std::string("fsync folder ") + dir_.path().filename().string());
        EXPECT_EQ(journal.syncedFileModes, std::vector<mode_t>{0600})
            << "the copy is owner-only while it is temporary, whatever the file's own mode";
    }
}

TEST_F(AtomicFileSyncTest, AFailedSyncIsReportedAndKeepsTheOldFile) {
    ASSERT_FALSE(AtomicFile::write(file_, "old"));
    journal.recording = true;
    journal.failFileSync = true;
    const auto error = AtomicFile::write(file_, "new");
    journal.recording = false;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EIO);
    EXPECT_EQ(AtomicFile::read(file_), "old");
    EXPECT_EQ(namesIn(), std::vector<std::string>{"prefs.json"}) << "no temporary file is left";
    for (const std::string& call : journal.calls) {
        EXPECT_NE(call.rfind("rename", 0), 0u) << "nothing is renamed after a failed sync";
    }
}

TEST_F(AtomicFileSyncTest, TheNextWriteRemovesTemporaryFilesAKilledWriterLeft) {
    // As 80 kills left them: copies of several files of the folder, plus files that only look
    // a little like them.
    for (const char* name :
         {".prefs.json.tmp-a1B2c3", ".prefs.json.tmp-ZZZZZZ", ".other.tmp-000000",
          "notes.tmp-abcdef", ".tmp-abcdef", ".prefs.json.tmp-short"}) {
        std::ofstream(dir_.path() / name) << "token";
    }
    ASSERT_FALSE(AtomicFile::write(file_, "new"));
    EXPECT_EQ(namesIn(), (std::vector<std::string>{".prefs.json.tmp-short", ".tmp-abcdef",
                                                   "notes.tmp-abcdef", "prefs.json"}));
}

}  // namespace
