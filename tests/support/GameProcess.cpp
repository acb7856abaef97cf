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
    if (!std::filesystem::exists(options.executable)) {
        throw std::runtime_error("no game at \"" + options.executable.string() + "\"");
    }
    TempDir folder;
    const std::filesystem::path errorFile = folder.path() / "stderr.txt";
    std::vector<std::string> arguments{options.executable.string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const int errorFd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errorFd < 0) {
        throw std::runtime_error("cannot create " + errorFile.string());
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(errorFd, STDERR_FILENO);
        for (const auto& [name, value] : options.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(errorFd);
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }

    GameRun run;
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidFd >= 0) {
        pollfd ready{pidFd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(options.limit.count())) == 0) {
            kill(child, SIGKILL);
            run.timedOut = true;
        }
        close(pidFd);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    std::ifstream error(errorFile);
    std::ostringstream text;
    text << error.rdbuf();
    run.standardError = text.str();
    return run;
}

}  // namespace testsupport
