#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TempDir;

// How a run of the game ended.
struct GameRun {
    int exitCode = -1;      // -1 when it did not exit by itself
    int signal = 0;         // the signal that ended it, if one did
    bool timedOut = false;  // killed after the time limit
    std::string standardError;
};

// The built game executable (Game.app/Game) as a child process, with further environment
// variables (such as APP_BUNDLE and APP_CONTAINER) and its stderr collected:
//   GameProcess::Options options;
//   options.arguments = {"--headless", "--script", path};
//   options.environment = {{"APP_CONTAINER", dir}};
//   GameRun run = GameProcess::run(options);      // or start(), signal it, then wait()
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
    // Runs the game to its end. Throws std::runtime_error when it cannot be started.
    static GameRun run(const Options& options);

    explicit GameProcess(Options options);
    // Kills a game still running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Throws std::runtime_error when the process cannot be started.
    void start();
    pid_t pid() const { return pid_; }
    // Waits for the end, up to the time limit counted from now; then SIGKILL.
    GameRun wait();

  private:
    Options options_;
    std::unique_ptr<TempDir> folder_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
