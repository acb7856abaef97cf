#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "LogTestTexts.h"
#include "foundation/logging/FileLogDestination.h"
#include "foundation/logging/LineScrambler.h"
#include "foundation/logging/LogSetup.h"
#include "foundation/logging/SDKLogger.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Logs numbered lines to the folder until it is killed.
[[noreturn]] void logForever(const fs::path& folder, int round) {
    auto destination =
        sdk::LogDestination::make<sdk::FileLogDestination>(folder, logtest::shippedTexts());
    destination->setScramblesLines(true);
    destination->setMinimumLevel(0);
    sdk::SDKLogger::shared().addDestination(destination);
    const std::string payload(300, 'x');
    for (int i = 0;; ++i) {
        SDK_LOG(sdk::LogLevels::kInfo, "round %d line %d %@ end", round, i, payload);
        if (i % 256 == 255) {
            destination->drain();  // keeps the queue short
        }
    }
}

// First in this program, so that the child is the first to set logging up, as the game does: the
// file destination still draws a key for each line it writes while it is destroyed at exit.
TEST(LogCrashTest, LinesLoggedJustBeforeExitAreAllStoredAndTheExitIsClean) {
    testsupport::TempDir temp;
    const fs::path folder = temp.path() / "Logs";
    constexpr int kLines = 3000;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sdk::LogSetup::setupLogging(logtest::shippedTexts(), folder);
        for (int i = 0; i < kLines; ++i) {
            SDK_LOG(sdk::LogLevels::kDebug, "line %d before exit", i);  // the file's alone
        }
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    auto reader =
        sdk::LogDestination::make<sdk::FileLogDestination>(folder, logtest::shippedTexts());
    reader->setScramblesLines(true);
    std::istringstream lines(reader->readFile(reader->currentFile()));
    int next = 0;
    for (std::string line; std::getline(lines, line); ++next) {
        ASSERT_NE(line.find("line " + std::to_string(next) + " before exit"), std::string::npos)
            << line;
    }
    EXPECT_EQ(next, kLines);
}

TEST(LogCrashTest, WriterKilledWhileLoggingLeavesLinesThatDecodeWholeOrAreSkipped) {
    testsupport::TempDir temp;
    const fs::path folder = temp.path() / "Logs";
    const fs::path file =
        sdk::LogDestination::make<sdk::FileLogDestination>(folder, logtest::shippedTexts())
            ->currentFile();
    std::mt19937 random(std::random_device{}());
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::error_code ignored;
        const auto startSize = fs::exists(file) ? fs::file_size(file, ignored) : 0;
        const auto killAt = startSize + 4096 + random() % (256 * 1024);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            logForever(folder, round);
        }
        // Kill when the file has grown by a random amount, wherever the writer is.
        while (!fs::exists(file) || fs::file_size(file, ignored) < killAt) {
            std::this_thread::yield();
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    const std::regex whole("^.* \\[logForever\\(\\):\\d+\\] round (\\d) line (\\d+) x{300} end$");
    const std::string stored = contents(file);
    std::size_t decoded = 0;
    std::size_t start = 0;
    for (std::size_t end = stored.find('\n'); end != std::string::npos;
         start = end + 1, end = stored.find('\n', start)) {
        const auto line = sdk::LineScrambler::unscrambled(stored.substr(start, end - start));
        if (line) {
            ASSERT_TRUE(std::regex_match(*line, whole)) << *line;
            ++decoded;
        }
    }

    // Reading gives whole lines only, every round's lines in order and without gaps.
    auto reader =
        sdk::LogDestination::make<sdk::FileLogDestination>(folder, logtest::shippedTexts());
    reader->setScramblesLines(true);
    const std::string text = reader->readFile(file);
    std::istringstream lines(text);
    std::vector<int> nextLine(kRounds, 0);
    std::size_t read = 0;
    for (std::string line; std::getline(lines, line); ++read) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
        const int round = std::stoi(match[1]);
        ASSERT_EQ(std::stoi(match[2]), nextLine[static_cast<std::size_t>(round)]) << line;
        ++nextLine[static_cast<std::size_t>(round)];
    }
    EXPECT_EQ(read, decoded);
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_GT(nextLine[static_cast<std::size_t>(round)], 0) << "round " << round;
    }
}

}  // namespace
