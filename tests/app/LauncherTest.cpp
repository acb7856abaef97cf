#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::GameProcess;
using testsupport::GameRun;

std::filesystem::path realBundle() {
    return GameProcess::defaultExecutable().parent_path();
}

GameRun runGame(std::vector<std::string> arguments,
                std::vector<std::pair<std::string, std::string>> environment) {
    GameProcess::Options options;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return GameProcess::run(options);
}

std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LauncherTest : public ::testing::Test {
  protected:
    // Plays the script in the real bundle, headless, with a container of its own.
    GameRun play(const std::string& script, std::vector<std::string> extraArguments = {}) {
        const auto scriptPath = folder.path() / "script.json";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> arguments = {"--headless", "--script", scriptPath.string(),
                                              "--callbacks-out", callbacksPath.string()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        return runGame(arguments, {{"APP_CONTAINER", (folder.path() / "container").string()}});
    }

    testsupport::TempDir folder;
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
    const std::vector<Case> cases = {
        {"no engine", [] {}, "cannot open shared object file"},
        {"not a library",
         [&] {
             std::filesystem::create_directories(engineFolder);
             std::ofstream(enginePath) << "#!/bin/sh\n" << std::string(200, '#') << "\n";
         },
         "invalid ELF header"},
        {"a library that is no engine",
         [&] {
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
        EXPECT_NE(run.standardError.find(enginePath.string()), std::string::npos)
            << run.standardError;
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
    }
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

TEST_F(LauncherTest, AWaitThatTimesOutEndsTheGameWithAFailure) {
    const GameRun run = play(R"([
        {"call": "init"},
        {"wait": "login", "timeout_ms": 200},
        {"call": "logout"}
    ])");
    EXPECT_EQ(run.exitCode, 1);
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
    const std::vector<Case> cases = {
        {R"([{"call": "init"}, {"call": "jump"}])", {}, "step 2: unknown call \"jump\""},
        {"[{\"call\": \"init\"", {}, "is not valid JSON"},
        {"[]", {"--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const GameRun run = play(c.script, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
        EXPECT_FALSE(std::filesystem::exists(callbacksPath));
    }
}

}  // namespace
