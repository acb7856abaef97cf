/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its
 * standard error and the files or pipes it writes. Most tests play a JSON script headless and read
 * the callback journal after the process has ended. Others start the game without a script, wait
 * on a FIFO for a sign that it is up, then look at the process and end it with SIGTERM. The exit
 * codes expected here are 0 for a good run, 1 for an engine that cannot run or a failed wait, 2
 * for bad arguments or scripts and 3 for a failed screenshot.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLines.h"

namespace {

using testsupport::linesOf;

using testsupport::GameProcess;
using testsupport::GameRun;

std::filesystem::path realBundle() {
    return GameProcess::defaultExecutable().parent_path();
}

// Blocks until the game has ended, with the time limit left at its default.
GameRun runGame(std::vector<std::string> arguments,
                std::vector<std::pair<std::string, std::string>> environment) {
    GameProcess::Options options;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return GameProcess::run(options);
}

// The first line written to the FIFO, or "" when none comes within the limit.
std::string firstLineOf(const std::filesystem::path& fifo, int limitMs) {
    // Opening a FIFO without blocking returns at once even when no writer has opened it yet; the
    // waiting is left to poll, which has a limit.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string line;
    pollfd ready{fd, POLLIN, 0};
    // The limit applies to each poll, not to the whole line. A complete line ends the loop before
    // another poll, and a failed open skips it.
    while (fd >= 0 && line.find('\n') == std::string::npos && poll(&ready, 1, limitMs) > 0) {
        char buffer[256];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // Poll also wakes up when the writer closes its end; read then returns 0, and without this
        // exit the loop would spin.
        if (count <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(count));
    }
    if (fd >= 0) {
        close(fd);
    }
    // "ab\ncd" gives "ab". Without a newline the whole partial text is returned, since substr
    // accepts npos as a length.
    return line.substr(0, line.find('\n'));
}

class LauncherTest : public ::testing::Test {
  protected:
    // Plays the script in the real bundle, headless, with a container of its own.
    GameRun play(const std::string& script, std::vector<std::string> extraArguments = {}) {
        const auto scriptPath = folder.path() / "script.json";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> arguments = {"--headless", "--script", scriptPath.string(),
                                              "--callbacks-out", callbacksPath.string()};
        // Extra arguments come after the standard ones. A second play in the same test reuses the
        // container and the paths of the first.
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        return runGame(arguments, {{"APP_CONTAINER", (folder.path() / "container").string()}});
    }

    // Starts the game headless without a script, its callbacks into a pipe, and waits for its
    // init answer: a game that runs until it is told to end.
    std::unique_ptr<GameProcess> startUntilInit() {
        const auto fifo = folder.path() / "callbacks.fifo";
        // The pipe has to exist before the game starts, so that the game finds it when it opens
        // its output.
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        GameProcess::Options options;
        options.arguments = {"--headless", "--callbacks-out", fifo.string()};
        options.environment = {{"APP_CONTAINER", (folder.path() / "container").string()}};
        auto game = std::make_unique<GameProcess>(options);
        game->start();
        EXPECT_EQ(firstLineOf(fifo, 30000), R"({"callback":"initResult","value":true})");
        return game;
    }

    testsupport::TempDir folder;
    // Declared after the folder because its initial value is taken from it.
    std::filesystem::path callbacksPath = folder.path() / "callbacks.jsonl";
};

TEST_F(LauncherTest, RefusesABundleWithoutARunnableEngine) {
    const auto engineFolder = folder.path() / "Frameworks" / "Ostrelle.framework";
    const auto enginePath = engineFolder / "Ostrelle";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string message;
    };
    // The cases build on each other and must stay in this order: the second creates the engine
    // folder, and the third copies over the file the second wrote there.
    const std::vector<Case> cases = {
        {"no engine", [] {}, "cannot open shared object file"},
        {"not a library",
         [&] {
             // The padding makes the file 211 bytes long, more than the 64 of an ELF header. A
             // shorter file would be refused for its length, with a different message.
             std::filesystem::create_directories(engineFolder);
             std::ofstream(enginePath) << "#!/bin/sh\n" << std::string(200, '#') << "\n";
         },
         "invalid ELF header"},
        {"a library that is no engine",
         [&] {
             // This is a real library, so the refusal must come from the launcher's own check and
             // not from the dynamic loader.
             std::filesystem::copy_file(
                 realBundle() / "Frameworks" / "Velmora.framework" / "Velmora", enginePath,
                 std::filesystem::copy_options::overwrite_existing);
         },
         "is not an engine this launcher can run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const GameRun run = runGame({}, {{"APP_BUNDLE", folder.path()}});
        EXPECT_EQ(run.exitCode, 1) << run.standardError;
        // The message has to name the path that was tried as well as the reason.
        EXPECT_NE(run.standardError.find(enginePath.string()), std::string::npos)
            << run.standardError;
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    }
}

TEST_F(LauncherTest, HelpEndsTheRunAtOnceAndAWrongOptionPointsToIt) {
    const auto container = (folder.path() / "container").string();
    // Help wins over the other option: the run succeeds and writes nothing to standard error.
    const GameRun help = runGame({"--help", "--headless"}, {{"APP_CONTAINER", container}});
    EXPECT_EQ(help.exitCode, 0) << help.standardError;
    EXPECT_EQ(help.standardError, "");
    const GameRun wrong = runGame({"--hepl"}, {{"APP_CONTAINER", container}});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.standardError.find("unknown option --hepl (Game --help lists the options)"),
              std::string::npos)
        << wrong.standardError;
}

TEST_F(LauncherTest, RunsTheBundleAndTheGameHearsInitAndLogout) {
    const GameRun run = play(R"([
        {"call": "init"},
        {"wait": "initResult", "timeout_ms": 10000},
        {"call": "logout", "value": "bye"},
        {"wait": "logoutResult", "timeout_ms": 10000}
    ])");
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(linesOf(callbacksPath), (std::vector<std::string>{
                                          R"({"callback":"initResult","value":true})",
                                          R"({"callback":"logoutResult","value":""})",
                                      }));
}

// Without a script the game sends its init request and runs until it is told to end; the
// life-cycle signals move it to the background and back instead of ending it.
TEST_F(LauncherTest, TheGameRunsUntilTerminatedAndSurvivesLifeCycleSignals) {
    // Waiting for the init answer means that the game is up before the first signal is sent.
    const auto game = startUntilInit();
    // By default each of these signals would kill the process. A signal of 0 and exit code 0 below
    // show that the game handled them and ended by itself on SIGTERM.
    for (int signalNumber : {SIGUSR1, SIGUSR2, SIGUSR1, SIGTERM}) {
        kill(game->pid(), signalNumber);
    }
    const GameRun run = game->wait();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
}

// The mappings of the process's memory that name the text.
std::vector<std::string> mappingsNaming(pid_t pid, const std::string& text) {
    std::vector<std::string> found;
    // On Linux this file has one line per mapped region, with the path of the file behind it, so a
    // loaded library shows up by name.
    for (const std::string& line : linesOf("/proc/" + std::to_string(pid) + "/maps")) {
        if (line.find(text) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

TEST_F(LauncherTest, TheGameStartsWithoutLoadingTheWebEngine) {
    const auto game = startUntilInit();
    // The mappings must be read while the process is alive. Comparing lists instead of counts
    // prints the offending lines on a failure.
    EXPECT_EQ(mappingsNaming(game->pid(), "WebEngine.framework"), std::vector<std::string>{});
#if !defined(__SANITIZE_ADDRESS__)
    // Sanitized builds link WebKit itself up front (platform/web/webkit/CMakeLists.txt says why).
    EXPECT_EQ(mappingsNaming(game->pid(), "libwebkit2gtk"), std::vector<std::string>{});
#endif
    kill(game->pid(), SIGTERM);
    EXPECT_EQ(game->wait().exitCode, 0);
}

TEST_F(LauncherTest, ScreenshotsAreWrittenAsPngFiles) {
    const auto shots = folder.path() / "shots";
    // The folder is created here; the second run below shows that a missing one makes the
    // screenshot fail.
    std::filesystem::create_directories(shots);
    const GameRun run = play(R"([
        {"screenshot": "start"},
        {"call": "init"},
        {"wait": "initResult"},
        {"screenshot": "after-init"}
    ])",
                             {"--screenshots", shots.string()});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    for (const char* name : {"start.png", "after-init.png"}) {
        std::ifstream png(shots / name, std::ios::binary);
        // The eight bytes are the PNG signature. A missing or shorter file leaves zero bytes in
        // the buffer and so fails the comparison.
        std::string magic(8, '\0');
        png.read(magic.data(), 8);
        EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n") << name;
    }

    const GameRun missing = play(R"([{"screenshot": "start"}, {"call": "init"}])",
                                 {"--screenshots", (folder.path() / "no-such-folder").string()});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.standardError.find("screenshot start failed"), std::string::npos)
        << missing.standardError;
}

TEST_F(LauncherTest, PlaysTheScriptInAWindowWhenADisplayIsPresent) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const auto scriptPath = folder.path() / "script.json";
    std::ofstream(scriptPath) << R"([
        {"call": "init"}, {"wait": "initResult"}, {"screenshot": "window"}
    ])";
    // There is no --headless here. The check on standard error below makes sure the game did open
    // the display.
    const GameRun run = runGame({"--script", scriptPath.string(), "--callbacks-out",
                                 callbacksPath.string(), "--screenshots", folder.path().string()},
                                {{"APP_CONTAINER", (folder.path() / "container").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError.find("no display answers"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "window.png"));
    EXPECT_EQ(linesOf(callbacksPath),
              (std::vector<std::string>{R"({"callback":"initResult","value":true})"}));
}

TEST_F(LauncherTest, AWindowReportsItsFirstFrameOnce) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const auto fifo = folder.path() / "first-frame.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    GameProcess::Options options;
    options.arguments = {"--first-frame-out", fifo.string()};
    options.environment = {{"APP_CONTAINER", (folder.path() / "container").string()}};
    GameProcess game(options);
    game.start();
    // This open blocks until the game opens the pipe for writing, so the game has to be started
    // first.
    const int reader = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string lines;
    pollfd ready{reader, POLLIN, 0};
    while (lines.find('\n') == std::string::npos && poll(&ready, 1, 30000) > 0) {
        char buffer[64];
        const ssize_t count = read(reader, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        lines.append(buffer, static_cast<std::size_t>(count));
    }
    // The whole text is compared, so a second report arriving in the same read would fail too.
    EXPECT_EQ(lines, "first frame\n");
    // The window goes on drawing; nothing more is reported.
    kill(game.pid(), SIGTERM);
    const GameRun run = game.wait();
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    char rest[64];
    // The game has ended, so 0 means end of file with nothing left in the pipe. A further report
    // would have been kept there, because the reader stayed open.
    EXPECT_EQ(read(reader, rest, sizeof rest), 0);
    close(reader);
}

TEST_F(LauncherTest, WithoutAWindowNoFirstFrameIsReported) {
    const auto firstFramePath = folder.path() / "first-frame.txt";
    const GameRun run = play(R"([{"call": "init"}, {"wait": "initResult"}])",
                             {"--first-frame-out", firstFramePath.string()});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // The output file is created even in a headless run, but it stays empty.
    ASSERT_TRUE(std::filesystem::exists(firstFramePath));
    EXPECT_TRUE(linesOf(firstFramePath).empty());
}

TEST_F(LauncherTest, AWaitThatTimesOutEndsTheGameWithAFailure) {
    const GameRun run = play(R"([
        {"call": "init"},
        {"wait": "login", "timeout_ms": 200},
        {"call": "logout"}
    ])");
    EXPECT_EQ(run.exitCode, 1);
    // Steps are counted from 1, so the login wait is step 2 and the logout after it must leave no
    // callback.
    EXPECT_NE(run.standardError.find("step 2: no login callback within 200 ms"), std::string::npos)
        << run.standardError;
    // What arrived before the failure is kept; nothing after it ran.
    EXPECT_EQ(linesOf(callbacksPath),
              (std::vector<std::string>{R"({"callback":"initResult","value":true})"}));
}

TEST_F(LauncherTest, BadArgumentsOrScriptsStopBeforeTheGameStarts) {
    struct Case {
        std::string script;
        std::vector<std::string> arguments;
        std::string message;
    };
    // In the first case the valid init comes before the unknown call, so the script has to be
    // checked as a whole before any step runs.
    const std::vector<Case> cases = {
        {R"([{"call": "init"}, {"call": "jump"}])", {}, "step 2: unknown call \"jump\""},
        {"[{\"call\": \"init\"", {}, "is not valid JSON"},
        {"[]", {"--frobnicate"}, "unknown option --frobnicate"},
        {"[]",
         {"--first-frame-out", "/no-such-folder/frame"},
         "cannot write /no-such-folder/frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const GameRun run = play(c.script, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
        // The journal must not even be created. No case gets that far, so all of them can share
        // the one path.
        EXPECT_FALSE(std::filesystem::exists(callbacksPath));
    }
}

}  // namespace
