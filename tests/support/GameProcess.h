#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// How a run of the game ended.
struct GameRun {
    int exitCode = -1;      // -1 when it did not exit by itself
    int signal = 0;         // the signal that ended it, if one did
    bool timedOut = false;  // killed after the time limit
    std::string standardError;
};

// The built game executable (Game.app/Game) run to its end as a child process, with further
// environment variables (such as APP_BUNDLE and APP_CONTAINER) and its stderr collected:
//   GameProcess::Options options;
//   options.arguments = {"--headless", "--script", path};
//   options.environment = {{"APP_CONTAINER", dir}};
//   GameRun run = GameProcess::run(options);
// Tests that use it call sdk_tests_need_game(DIR) so the bundle is built before them.
class GameProcess {
  public:
    struct Options {
        std::filesystem::path executable = defaultExecutable();
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
        std::chrono::milliseconds limit{60000};
    };

    static std::filesystem::path defaultExecutable();
    // Throws std::runtime_error when the process cannot be started.
    static GameRun run(const Options& options);
};

}  // namespace testsupport
