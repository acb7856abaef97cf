/*
 * Runs the game as a child process with its stderr sent to a file in a temporary folder, and turns
 * its end into a GameRun. start() forks and records the child in pid_; wait() enforces the time
 * limit, reaps the child and resets pid_. The destructor kills and reaps only a child that wait()
 * has not collected.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/TempDir.h"

namespace testsupport {

std::filesystem::path GameProcess::defaultExecutable() {
    return GAME_EXECUTABLE_PATH;
}

GameRun GameProcess::run(const Options& options) {
    GameProcess game(options);
    game.start();
    return game.wait();
}

GameProcess::GameProcess(Options options)
    : options_(std::move(options)), folder_(std::make_unique<TempDir>()) {}

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void GameProcess::start() {
    // Checked before the fork because a failed execv shows up only later, as exit code 127.
    if (!std::filesystem::exists(options_.executable)) {
        throw std::runtime_error("no game at \"" + options_.executable.string() + "\"");
    }
    std::vector<std::string> arguments{options_.executable.string()};
    arguments.insert(arguments.end(), options_.arguments.begin(), options_.arguments.end());
    // The pointers refer into the strings of arguments, so they are taken only after that vector
    // has its final size.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const auto errorFile = folder_->path() / "stderr.txt";
    const int errorFd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errorFd < 0) {
        throw std::runtime_error("cannot create " + errorFile.string());
    }
    const pid_t child = fork();
    if (child == 0) {
        // The duplicate does not inherit O_CLOEXEC, so stderr survives execv while errorFd itself
        // is closed.
        dup2(errorFd, STDERR_FILENO);
        for (const auto& [name, value] : options_.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stream buffers copied from the test process.
        _exit(127);
    }
    close(errorFd);
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    pid_ = child;
}

GameRun GameProcess::wait() {
    GameRun run;
    if (pid_ <= 0) {
        return run;
    }
    // A pidfd becomes readable when the process ends, which allows a wait with a timeout that
    // leaves the exit status for waitpid.
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidFd >= 0) {
        pollfd ready{pidFd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(options_.limit.count())) == 0) {
            kill(pid_, SIGKILL);
            run.timedOut = true;
        }
        close(pidFd);
    }
    int status = 0;
    // After a timeout this collects the SIGKILL, so the run has timedOut set, signal 9 and
    // exitCode still -1.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    std::ifstream error(folder_->path() / "stderr.txt");
    std::ostringstream text;
    text << error.rdbuf();
    run.standardError = text.str();
    return run;
}

}  // namespace testsupport
