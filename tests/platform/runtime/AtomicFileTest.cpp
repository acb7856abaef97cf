#include "platform/runtime/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReadsBackEveryKindOfContent) {
    testsupport::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "{\"a\": 1}\n"},
        {"binary", std::string("\0\xff\x01\n\r\0", 6)},
        {"large", std::string(3 << 20, 'x')},
    };
    for (const auto& [name, bytes] : cases) {
        const fs::path file = dir.path() / name;
        EXPECT_FALSE(AtomicFile::write(file, bytes)) << name;
        EXPECT_EQ(AtomicFile::read(file), bytes) << name;
    }
}

TEST(AtomicFile, ReadsAFileWhoseSizeIsNotKnownAhead) {
    // The kernel reports a size of 0 for this file although it has text.
    const auto status = AtomicFile::read("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    ASSERT_FALSE(AtomicFile::write(file, "a much longer first version of the contents"));
    ASSERT_FALSE(AtomicFile::write(file, "short"));
    EXPECT_EQ(AtomicFile::read(file), "short");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicFile, EachWriteSetsTheModeOfItsKind) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "normal";
    ASSERT_FALSE(AtomicFile::write(file, "x"));
    EXPECT_EQ(permissionsOf(file), 0644u);
    ASSERT_FALSE(AtomicFile::write(file, "secret", AtomicFile::Mode::secret));
    EXPECT_EQ(permissionsOf(file), 0600u);
    ASSERT_FALSE(AtomicFile::write(file, "public again"));
    EXPECT_EQ(permissionsOf(file), 0644u);
}

TEST(AtomicFile, CreatesMissingFoldersOwnerOnlyForSecrets) {
    testsupport::TempDir dir;
    ASSERT_FALSE(AtomicFile::write(dir.path() / "a/b/file", "1"));
    EXPECT_EQ(AtomicFile::read(dir.path() / "a/b/file"), "1");
    ASSERT_FALSE(AtomicFile::write(dir.path() / "s/t/file", "2", AtomicFile::Mode::secret));
    EXPECT_EQ(permissionsOf(dir.path() / "s"), 0700u);
    EXPECT_EQ(permissionsOf(dir.path() / "s/t"), 0700u);
    EXPECT_EQ(AtomicFile::read(dir.path() / "s/t/file"), "2");
}

TEST(AtomicFile, ReportsAWriteThatCannotHappen) {
    testsupport::TempDir dir;
    const fs::path blocker = dir.path() / "plain-file";
    ASSERT_FALSE(AtomicFile::write(blocker, "in the way"));
    const fs::path directory = dir.path() / "a-folder";
    fs::create_directory(directory);
    std::ofstream(directory / "inside") << "keeps the folder non-empty";

    const std::vector<fs::path> impossible = {blocker / "child", directory, dir.path() / ""};
    for (const fs::path& target : impossible) {
        const std::optional<platform::Error> error = AtomicFile::write(target, "data");
        ASSERT_TRUE(error) << target;
        EXPECT_EQ(error->domain, "platform.file");
        EXPECT_NE(error->code, 0);
        EXPECT_NE(error->message.find(target.string()), std::string::npos) << error->message;
    }
    EXPECT_EQ(AtomicFile::read(blocker), "in the way");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a-folder", "plain-file"}));
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{"inside"});
}

TEST(AtomicFile, CreateNeverReplacesAFileNorAFolderOfThatName) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "picture.png";
    ASSERT_FALSE(AtomicFile::create(file, "first", AtomicFile::Mode::secret));
    EXPECT_EQ(AtomicFile::read(file), "first");
    EXPECT_EQ(permissionsOf(file), 0600u);

    fs::create_directory(dir.path() / "taken-by-a-folder");
    for (const fs::path& taken : {file, dir.path() / "taken-by-a-folder"}) {
        const std::optional<platform::Error> error = AtomicFile::create(taken, "second");
        ASSERT_TRUE(error) << taken;
        EXPECT_EQ(error->code, EEXIST) << taken;
    }
    EXPECT_EQ(AtomicFile::read(file), "first");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"picture.png", "taken-by-a-folder"}));

    ASSERT_FALSE(AtomicFile::create(dir.path() / "new/folder/other.png", "third"));
    EXPECT_EQ(AtomicFile::read(dir.path() / "new/folder/other.png"), "third");
    EXPECT_EQ(permissionsOf(dir.path() / "new/folder/other.png"), 0644u);
}

TEST(AtomicFile, ReadAnswersNothingForMissingOrUnreadablePaths) {
    testsupport::TempDir dir;
    EXPECT_FALSE(AtomicFile::read(dir.path() / "missing"));
    EXPECT_FALSE(AtomicFile::read(dir.path()));
    EXPECT_FALSE(AtomicFile::read(dir.path() / "missing/below"));
}

TEST(AtomicFile, RemoveDeletesTheFileAndAcceptsAnAbsentOne) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "item";
    ASSERT_FALSE(AtomicFile::write(file, "x"));
    EXPECT_FALSE(AtomicFile::remove(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(AtomicFile::remove(file));
    const std::optional<platform::Error> error = AtomicFile::remove(dir.path());
    ASSERT_TRUE(error);
    EXPECT_TRUE(fs::exists(dir.path()));
}

}  // namespace
