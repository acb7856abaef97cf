#include "foundation/logging/FileLogDestination.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <thread>

#include <fstream>
#include <iterator>
#include <sstream>

#include "LogTestTexts.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/encoding/Base64.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "foundation/logging/LineScrambler.h"
#include "foundation/logging/SDKLogger.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sdk::FileLogDestination;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

void setAge(const fs::path& file, std::chrono::hours age) {
    const auto when = std::chrono::file_clock::now() - age;
    fs::last_write_time(file, when);
}

class FileLogDestinationTest : public testing::Test {
  protected:
    void TearDown() override { sdk::SDKLogger::shared().removeAllDestinations(); }

    std::shared_ptr<FileLogDestination> makeDestination(bool scrambles = true) {
        auto destination =
            sdk::LogDestination::make<FileLogDestination>(folder(), logtest::shippedTexts());
        destination->setScramblesLines(scrambles);
        destination->setMinimumLevel(0);
        return destination;
    }
    fs::path folder() const { return temp_.path() / "Documents" / "Logs"; }

    testsupport::TempDir temp_;
};

TEST_F(FileLogDestinationTest, LoggedLinesRoundTripThroughTheScrambledDayFile) {
    auto destination = makeDestination();
    sdk::SDKLogger::shared().addDestination(destination);
    const std::vector<std::string> messages = {"plain ascii", "Привет, 世界 🎮",
                                               "two\nlines in one message", "%@ stays %d"};
    for (const auto& message : messages) {
        sdk::SDKLogger::logMessage(sdk::LogLevels::kInfo, "File.cpp", "step(int)", 9, nullptr,
                                   message);
    }
    destination->drain();

    // The first line created the folder and the day file.
    const fs::path file = destination->currentFile();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(file.parent_path(), folder());
    const auto stored = splitLines(contents(file));
    ASSERT_EQ(stored.size(), messages.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Base64 of a 16-byte key and the masked line: no clear text in the file.
        const auto bytes = sdk::Base64::decoded(stored[i]);
        ASSERT_TRUE(bytes) << stored[i];
        const auto plain = sdk::KeyPrefixedXor::decoded(*bytes);
        const std::string line(plain.begin(), plain.end());
        EXPECT_EQ(bytes->size(), sdk::KeyPrefixedXor::kKeyLength + line.size());
        EXPECT_TRUE(line.ends_with("[step():9] " + messages[i])) << line;
        EXPECT_EQ(stored[i].find("ascii"), std::string::npos);
    }

    std::string expected;
    for (const auto& line : stored) {
        expected += *sdk::LineScrambler::unscrambled(line) + "\n";
    }
    EXPECT_EQ(destination->readFile(file), expected);
    EXPECT_NE(expected.find("Привет, 世界 🎮\n"), std::string::npos);
    EXPECT_EQ(destination->logTextForDate(std::chrono::system_clock::now()), expected);
    EXPECT_EQ(destination->logTextForDate(std::nullopt), "");
}

TEST_F(FileLogDestinationTest, LinesReachTheFileInCallOrder) {
    auto destination = makeDestination();
    sdk::SDKLogger::shared().addDestination(destination);
    constexpr int kCount = 5000;  // more than one gathered write
    for (int i = 0; i < kCount; ++i) {
        SDK_LOG(sdk::LogLevels::kDebug, "line %d of a run that fills the buffer a few times", i);
    }
    destination->drain();
    const auto lines = splitLines(destination->readFile(destination->currentFile()));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_NE(lines[static_cast<std::size_t>(i)].find("line " + std::to_string(i) + " of"),
                  std::string::npos);
    }
}

using Key = std::array<std::uint8_t, sdk::KeyPrefixedXor::kKeyLength>;

// The key in front of each stored line.
Key keyOf(const std::string& stored) {
    Key key{};
    const auto bytes = sdk::Base64::decoded(stored);
    EXPECT_TRUE(bytes && bytes->size() > key.size()) << stored;
    if (bytes && bytes->size() > key.size()) {
        std::copy_n(bytes->begin(), key.size(), key.begin());
    }
    return key;
}

TEST_F(FileLogDestinationTest, EveryLineHasAKeyOfItsOwnInParentAndForkedChild) {
    auto destination = makeDestination();
    sdk::SDKLogger::shared().addDestination(destination);
    const std::string sameText = "the same text on every line";
    for (int i = 0; i < 300; ++i) {
        sdk::SDKLogger::logMessage(sdk::LogLevels::kInfo, "File.cpp", "f()", 1, nullptr, sameText);
    }
    destination->drain();
    const fs::path file = destination->currentFile();
    ASSERT_TRUE(destination->appendLine(sameText, file));  // this thread draws a key too

    // A child forked now scrambles lines of its own into the same file, as a crashed-and-
    // restarted writer would; the parent goes on after it.
    const pid_t child = ::fork();
    if (child == 0) {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        for (int i = 0; i < 100; ++i) {
            out << *sdk::LineScrambler::scrambled(sameText) << '\n';
        }
        out.flush();
        ::_exit(out ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(destination->appendLine(sameText, file));
    }

    const auto stored = splitLines(contents(file));
    ASSERT_EQ(stored.size(), 501u);
    std::set<Key> keys;
    std::set<std::string> texts;
    for (const auto& line : stored) {
        keys.insert(keyOf(line));
        texts.insert(line);
        const auto plain = sdk::LineScrambler::unscrambled(line);
        ASSERT_TRUE(plain) << line;
        EXPECT_TRUE(plain->ends_with(sameText)) << *plain;
    }
    EXPECT_EQ(keys.size(), stored.size());
    EXPECT_EQ(texts.size(), stored.size()) << "equal lines must not be stored alike";
}

TEST_F(FileLogDestinationTest, ALineHoldsNothingOfTheLongerLineBeforeIt) {
    auto destination = makeDestination();
    sdk::SDKLogger::shared().addDestination(destination);
    const std::string longMessage = "long " + std::string(3000, 'L');
    for (const std::string& message :
         {longMessage, std::string("short"), longMessage, std::string("x")}) {
        sdk::SDKLogger::logMessage(sdk::LogLevels::kInfo, "File.cpp", "f()", 1, nullptr, message);
    }
    destination->drain();
    const auto lines = splitLines(destination->readFile(destination->currentFile()));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::size_t shortOne : {1u, 3u}) {
        EXPECT_EQ(lines[shortOne].find('L'), std::string::npos) << lines[shortOne];
        EXPECT_LT(lines[shortOne].size(), 100u) << lines[shortOne];
    }
    EXPECT_TRUE(lines[1].ends_with("[f():1] short")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(longMessage));
    EXPECT_EQ(lines[2].size(), lines[0].size());
}

TEST_F(FileLogDestinationTest, LinesFromManyThreadsAllDecodeInEachThreadsOrder) {
    auto destination = makeDestination();
    sdk::SDKLogger::shared().addDestination(destination);
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 1500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                // Lengths vary a lot, so a long line's bytes would show in a short one after it
                // if a buffer were reused without being cut back.
                const std::string padding(static_cast<std::size_t>((i * 37) % 1500), 'x');
                SDK_LOG(sdk::LogLevels::kInfo, "thread %d line %d end%@", t, i, padding);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    destination->drain();

    const auto stored = splitLines(contents(destination->currentFile()));
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& line : stored) {
        const auto plain = sdk::LineScrambler::unscrambled(line);
        ASSERT_TRUE(plain) << line;
        const auto at = plain->find("thread ");
        ASSERT_NE(at, std::string::npos) << *plain;
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(plain->c_str() + at, "thread %d line %d", &t, &i), 2) << *plain;
        ASSERT_TRUE(t >= 0 && t < kThreads) << *plain;
        EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++) << "thread " << t << " out of order";
        const std::string expectedEnd =
            " end" + std::string(static_cast<std::size_t>((i * 37) % 1500), 'x');
        EXPECT_TRUE(plain->ends_with(expectedEnd)) << *plain;
    }
}

TEST_F(FileLogDestinationTest, ReadingSkipsLinesThatDoNotDecode) {
    auto destination = makeDestination();
    const fs::path file = folder() / "2026-01-02";
    ASSERT_TRUE(destination->appendLine("first good line", file));
    const std::string notUtf8 =
        sdk::Base64::encoded(*sdk::KeyPrefixedXor::encoded(std::vector<std::uint8_t>{0xff, 0xfe}));
    const std::string keyOnly = sdk::Base64::encoded(std::vector<std::uint8_t>(16, 7));
    ASSERT_TRUE(
        destination->writeData("not base64 at all!\n" + notUtf8 + "\n" + keyOnly + "\n\n", file));
    ASSERT_TRUE(destination->appendLine("second good line", file));
    EXPECT_EQ(destination->readFile(file), "first good line\nsecond good line\n");

    // An append cut short leaves a tail without its line feed: it is not read, and the next
    // writer cuts it off so its own line stays whole.
    const std::string good = *sdk::LineScrambler().scrambled("third good line");
    std::ofstream(file, std::ios::app) << good.substr(0, 12);
    EXPECT_EQ(destination->readFile(file), "first good line\nsecond good line\n");
    auto next = makeDestination();
    ASSERT_TRUE(next->appendLine("fourth good line", file));
    EXPECT_EQ(next->readFile(file), "first good line\nsecond good line\nfourth good line\n");

    EXPECT_EQ(destination->readFile(folder() / "missing"), "");
}

TEST_F(FileLogDestinationTest, PlainLinesAreStoredAsTheyAre) {
    auto destination = makeDestination(false);
    const fs::path file = folder() / "plain";
    ASSERT_TRUE(destination->appendLine("as it is", file));
    EXPECT_EQ(contents(file), "as it is\n");
    EXPECT_EQ(destination->readFile(file), "as it is\n");
}

TEST_F(FileLogDestinationTest, FailedWritesAnswerFalseAndRemovedFilesComeBack) {
    auto destination = makeDestination();
    // The folder's place is taken by a file: nothing can be created there.
    write(folder(), "in the way");
    EXPECT_FALSE(destination->appendLine("lost", folder() / "2026-01-01"));
    EXPECT_FALSE(destination->appendLine("lost", fs::path()));
    EXPECT_FALSE(destination->appendLine("", folder() / "2026-01-01"));  // nothing to scramble
    fs::remove(folder());

    const fs::path file = folder() / "2026-01-01";
    ASSERT_TRUE(destination->appendLine("before removal", file));
    fs::remove_all(folder());
    ASSERT_TRUE(destination->appendLine("after removal", file));
    EXPECT_EQ(destination->readFile(file), "after removal\n");
}

TEST_F(FileLogDestinationTest, PurgeDeletesFilesOlderThanKeepDays) {
    struct Case {
        int keepDays;
        std::string name;
        std::chrono::hours age;
        bool kept;
    };
    const std::vector<Case> cases = {
        {0, "2026-01-01", 24h * 30, true},   // 0 keeps everything
        {-3, "2026-01-01", 24h * 30, true},  // so does any number below 1
        {7, "2026-01-01", 24h * 8, false},   // created eight days ago
        {7, "2026-01-02", 24h * 6, true},
        {7, "2026-01-03", 24h * 7 - 1h, true},
        {7, "notes", 24h * 8, false},  // a name that is no date: its age decides
        {7, "readme", 1h, true},
        {1, "2026-01-04", 25h, false},
    };
    for (const Case& c : cases) {
        auto destination = makeDestination();
        destination->setKeepDays(c.keepDays);
        const fs::path file = folder() / c.name;
        ASSERT_TRUE(destination->appendLine("x line", file));
        setAge(file, c.age);
        destination->purgeOldFiles();
        EXPECT_EQ(fs::exists(file), c.kept) << c.keepDays << " days, " << c.name;
        fs::remove_all(folder());
    }
}

TEST_F(FileLogDestinationTest, ListingDatesAndJoinedTexts) {
    auto destination = makeDestination();
    const fs::path older = folder() / "2026-03-01";
    const fs::path newer = folder() / "2026-03-02";
    const fs::path odd = folder() / "exported";
    ASSERT_TRUE(destination->appendLine("old day", older));
    ASSERT_TRUE(destination->appendLine("new day", newer));
    ASSERT_TRUE(destination->appendLine("odd name", odd));
    write(folder() / ".hidden", "x\n");
    fs::create_directories(folder() / "subfolder");
    write(folder() / "empty", "");
    setAge(older, 48h);
    setAge(newer, 24h);
    setAge(odd, 12h);
    setAge(folder() / "empty", 1h);

    EXPECT_EQ(destination->logFiles(),
              (std::vector<fs::path>{folder() / "empty", odd, newer, older}));

    const auto dates = destination->logDates();
    const sdk::DateFormatter days("yyyy-MM-dd");
    ASSERT_EQ(dates.size(), 2u);  // "exported" and "empty" are no dates
    EXPECT_EQ(days.format(dates[0]), "2026-03-02");
    EXPECT_EQ(days.format(dates[1]), "2026-03-01");

    const auto header = [](const std::string& name) {
        return sdk::ConfigFormat::format(logtest::shippedTexts()->fileHeaderFormat, {name}) + "\n";
    };
    EXPECT_EQ(destination->allLogText(), header("exported") + "odd name\n\n" +
                                             header("2026-03-02") + "new day\n\n" +
                                             header("2026-03-01") + "old day\n\n");
    const std::string raw = destination->allRawLogText();
    EXPECT_EQ(raw.find("new day"), std::string::npos);
    EXPECT_EQ(raw, header("exported") + contents(odd) + "\n" + header("2026-03-02") +
                       contents(newer) + "\n" + header("2026-03-01") + contents(older) + "\n");
}

TEST(FileLogDestinationFolders, DayFilesLiveInTheCachesAndOlderOnesInDocuments) {
    testsupport::ScopedContainer container;
    EXPECT_EQ(FileLogDestination::defaultFolder(),
              container.path() / "Library" / "Caches" / "FileLogDestination");
    EXPECT_EQ(FileLogDestination::olderDefaultFolder(),
              container.path() / "Documents" / "FileLogDestination");
    EXPECT_FALSE(fs::exists(container.path() / "Documents")) << "asking creates no folder";
}

TEST_F(FileLogDestinationTest, DayFilesAnOlderVersionLeftAreReadAndPurged) {
    auto destination = makeDestination();
    const fs::path olderFolder = temp_.path() / "Documents" / "FileLogDestination";
    destination->setOlderFolder(olderFolder);
    const fs::path oldDay = olderFolder / "2026-03-01";
    const fs::path sharedDayBefore = olderFolder / "2026-03-02";
    const fs::path sharedDay = folder() / "2026-03-02";
    ASSERT_TRUE(destination->appendLine("before the update", sharedDayBefore));
    ASSERT_TRUE(destination->appendLine("after the update", sharedDay));
    ASSERT_TRUE(destination->appendLine("long ago", oldDay));
    setAge(oldDay, 24h * 8);
    setAge(sharedDayBefore, 24h);
    setAge(sharedDay, 1h);

    EXPECT_EQ(destination->logFiles(), (std::vector<fs::path>{sharedDay, sharedDayBefore, oldDay}));
    const auto dates = destination->logDates();
    ASSERT_EQ(dates.size(), 2u) << "one day, two files, one date";
    EXPECT_EQ(destination->logTextForDate(dates[0]), "before the update\nafter the update\n");
    EXPECT_EQ(destination->logTextForDate(dates[1]), "long ago\n");

    destination->setKeepDays(7);
    destination->purgeOldFiles();
    EXPECT_FALSE(fs::exists(oldDay));
    EXPECT_TRUE(fs::exists(sharedDayBefore));
    setAge(sharedDayBefore, 24h * 8);
    destination->purgeOldFiles();
    EXPECT_FALSE(fs::exists(olderFolder)) << "the emptied older folder is removed";
    EXPECT_TRUE(fs::exists(sharedDay));
}

}  // namespace
