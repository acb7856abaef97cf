// The developer's log reader (read-log) over day files the file destination wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/logging/FileLogDestination.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// What one run of the reader left behind. The status is its exit code, or -1 when it did not exit
// normally.
struct ReadLogRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class LogReaderTest : public ::testing::Test {
  protected:
    // The arguments go into the shell command as they are, so the caller quotes each path. Both
    // output files lie beside the container, not in it, where the reader would look for logs. Each
    // run overwrites them, which is why their texts are returned.
    ReadLogRun readLog(const std::string& arguments) const {
        const fs::path out = dir.path() / "out.txt";
        const fs::path err = dir.path() / "err.txt";
        const std::string command = std::string("'") + SDK_READ_LOG + "' " + arguments + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out), fileText(err)};
    }
    static std::string quoted(const fs::path& path) {
        std::string text = "'";
        return text.append(path.string()).append("'");
    }

    // Members are built in the order they are declared, and each of the following ones uses an
    // earlier one, so the order must stay.
    testsupport::TempDir dir;
    // Where the game keeps its day files in a container.
    const fs::path container = dir.path() / "container";
    const fs::path folder = container / "Library" / "Caches" / "FileLogDestination";
    // A lambda, because scrambling has to be switched on after the destination is made and before
    // a test writes its first line.
    std::shared_ptr<FileLogDestination> destination = [this] {
        auto made = LogDestination::make<FileLogDestination>(folder);
        made->setScramblesLines(true);
        return made;
    }();
};

TEST_F(LogReaderTest, ADayFileComesOutReadableWithItsBadLinesCounted) {
    const fs::path day = folder / "2026-12-30";
    ASSERT_TRUE(destination->appendLine("first line", day));
    ASSERT_TRUE(destination->writeData("not base64 at all!\n\n", day));
    ASSERT_TRUE(destination->appendLine("второй · 第二", day));
    // Opened for appending, since a plain open would empty the day file. There is no line end,
    // which makes this the unfinished last line.
    std::ofstream(day, std::ios::app) << "cut sho";

    const ReadLogRun run = readLog(quoted(day));
    // Lines that do not decode are no failure: the status stays 0, the readable lines come out in
    // order and the complaints go to the error output.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "first line\nвторой · 第二\n");
    EXPECT_EQ(run.err, "read-log: " + day.string() + ": 2 lines do not decode\n" +
                           "read-log: " + day.string() + ": the last line is unfinished\n");
}

TEST_F(LogReaderTest, AContainerGivesEveryDayOldestFirst) {
    // The later day is written first, so the expected order can come only from the file names, not
    // from the order of writing. Dates in this form sort as text the way they sort in time.
    ASSERT_TRUE(destination->appendLine("the later day", folder / "2026-12-31"));
    ASSERT_TRUE(destination->appendLine("the earlier day", folder / "2026-12-30"));
    std::ofstream(folder / ".hidden") << "not a log\n";

    const ReadLogRun run = readLog(quoted(container));
    EXPECT_EQ(run.status, 0) << run.err;
    // With a folder each day gets a heading, unlike a day file named directly. The hidden file is
    // left out without a complaint.
    EXPECT_EQ(run.out, "== " + (folder / "2026-12-30").string() + " ==\nthe earlier day\n== " +
                           (folder / "2026-12-31").string() + " ==\nthe later day\n");
    EXPECT_EQ(run.err, "");
    // The log folder itself reads the same.
    EXPECT_EQ(readLog(quoted(folder)).out, run.out);
}

TEST_F(LogReaderTest, AContainerAlsoGivesTheDaysAnOlderVersionLeftInDocuments) {
    const fs::path older = container / "Documents" / "FileLogDestination";
    auto olderDestination = LogDestination::make<FileLogDestination>(older);
    olderDestination->setScramblesLines(true);
    ASSERT_TRUE(olderDestination->appendLine("from the older version", older / "2026-12-29"));
    ASSERT_TRUE(olderDestination->appendLine("the same day, before", older / "2026-12-30"));
    // The same day now exists in both folders, and the two files are not merged: each keeps its
    // own heading, the one from Documents first.
    ASSERT_TRUE(destination->appendLine("the same day, after", folder / "2026-12-30"));

    const ReadLogRun run = readLog(quoted(container));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "== " + (older / "2026-12-29").string() +
                           " ==\nfrom the older version\n== " + (older / "2026-12-30").string() +
                           " ==\nthe same day, before\n== " + (folder / "2026-12-30").string() +
                           " ==\nthe same day, after\n");
}

TEST_F(LogReaderTest, WhatCannotBeReadIsNamed) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    // The status tells the cases apart: 2 for wrong usage, 1 for a path that cannot be read, and 0
    // for a folder that merely holds no logs.
    const std::vector<Case> cases{
        {"", 2, "usage: read-log"},
        {quoted(dir.path() / "missing"), 1, (dir.path() / "missing").string() + ": cannot be read"},
        {quoted(empty), 0, empty.string() + ": no log files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ReadLogRun run = readLog(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Messages go to the error output alone, so output piped onwards holds nothing but log
        // text.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace sdk
