// Whole-process start-up of the built game against the local publisher server, over several runs,
// each beside a run of the same launcher and engine without the SDK (game_without_sdk), in turn:
//   - the time the SDK adds to the engine's own start: from process start to the window's first
//     frame, the game's less the engine's alone in the run beside it; goal <= 10 ms (needs a
//     display: without one the game opens no window and draws no frame),
//   - from process start to the SDK's "init finished" log line (init state 2); goal < 150 ms,
//   - from process start to the game's login callback for a stored user (init and token login),
//   - the SDK's share of resident memory: the game's resident set once logged in, less that of
//     the engine alone at the same point of its script; goal <= 10 MiB.
// Prints one line per figure.
//   bench_startup [RUNS]          default 60: two starts of the same program differ by up to
//                                 30 ms on a loaded machine (the first frame waits for the
//                                 window's frame clock), so it takes many pairs for a steady
//                                 median
// With BENCH_GAME_WRAPPER set, the game runs under that shell command (a profiler, as
// scripts/startup-order uses), given the game's command line, with longer time limits.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ServerBoundBundle.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr auto kWrappedRunLimit = std::chrono::seconds(300);
constexpr int kCallbacksFd = 3;
constexpr int kFirstFrameFd = 4;

// What one run of a game process showed, in milliseconds from just before it was started.
struct RunFigures {
    std::optional<double> firstFrame;
    std::optional<double> initDone;
    std::optional<double> loginCallback;
    std::optional<long> residentKiB;  // at the script's hostBundleValue step
    std::string problem;
};

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Splits what arrived on a pipe into whole lines.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    int fd() const { return fd_; }
    // False at the end of the stream.
    bool read(std::vector<std::string>& lines) {
        char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            lines.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
        return true;
    }

  private:
    int fd_;
    std::string pending_;
};

// Runs the executable with the script, in a window when there is a display, with callbacks, the
// first frame and its output each on a pipe, until the script's hostBundleValue step, then ends
// it with SIGTERM.
RunFigures runGame(const std::string& executable, const std::filesystem::path& script,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::string& initDoneText, const std::string& wrapper = "") {
    int outputPipe[2];
    int callbackPipe[2];
    int firstFramePipe[2];
    if (pipe(outputPipe) != 0 || pipe(callbackPipe) != 0 || pipe(firstFramePipe) != 0) {
        RunFigures failed;
        failed.problem = "pipe failed";
        return failed;
    }
    std::vector<std::string> arguments{executable,
                                       "--script",
                                       script.string(),
                                       "--callbacks-out",
                                       "/dev/fd/" + std::to_string(kCallbacksFd),
                                       "--first-frame-out",
                                       "/dev/fd/" + std::to_string(kFirstFrameFd)};
    const bool windowed = std::getenv("DISPLAY") != nullptr;
    if (!windowed) {
        arguments.push_back("--headless");
    }
    if (!wrapper.empty()) {
        const std::string command = std::string("exec ").append(wrapper).append(" \"$@\"");
        arguments.insert(arguments.begin(), {"/bin/sh", "-c", command, "sh"});
    }
    const auto runLimit = wrapper.empty() ? kRunLimit : kWrappedRunLimit;
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(outputPipe[1], STDOUT_FILENO);  // the SDK's console log
        dup2(outputPipe[1], STDERR_FILENO);
        dup2(callbackPipe[1], kCallbacksFd);
        dup2(firstFramePipe[1], kFirstFrameFd);
        for (int fd : {outputPipe[0], outputPipe[1], callbackPipe[0], callbackPipe[1],
                       firstFramePipe[0], firstFramePipe[1]}) {
            if (fd > STDERR_FILENO && fd != kCallbacksFd && fd != kFirstFrameFd) {
                close(fd);
            }
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(outputPipe[1]);
    close(callbackPipe[1]);
    close(firstFramePipe[1]);

    RunFigures figures;
    const auto sinceStart = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    LineReader output(outputPipe[0]);
    LineReader callbacks(callbackPipe[0]);
    LineReader firstFrame(firstFramePipe[0]);
    std::vector<LineReader*> open{&output, &callbacks, &firstFrame};
    std::string outputTail;
    bool residentWanted = false;
    while (!open.empty() && !figures.residentKiB) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + runLimit - Clock::now());
        if (left.count() <= 0) {
            figures.problem = "no hostBundleValue callback within the time limit";
            break;
        }
        std::vector<pollfd> waiting;
        for (LineReader* reader : open) {
            waiting.push_back({reader->fd(), POLLIN, 0});
        }
        if (poll(waiting.data(), waiting.size(), static_cast<int>(left.count())) <= 0) {
            continue;
        }
        for (std::size_t i = waiting.size(); i-- > 0;) {
            if (waiting[i].revents == 0) {
                continue;
            }
            LineReader* reader = open[i];
            std::vector<std::string> lines;
            if (!reader->read(lines)) {
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (reader == &firstFrame && !lines.empty() && !figures.firstFrame) {
                figures.firstFrame = sinceStart();
                if (residentWanted) {
                    figures.residentKiB = residentKiB(child);
                }
            }
            for (const std::string& line : lines) {
                if (reader == &firstFrame) {
                    continue;
                }
                if (reader == &output) {
                    if (!figures.initDone && line.find(initDoneText) != std::string::npos) {
                        figures.initDone = sinceStart();
                    }
                    outputTail = line;
                    continue;
                }
                const std::string name = json::parse(line, nullptr, false).value("callback", "");
                if (name == "login" && !figures.loginCallback) {
                    figures.loginCallback = sinceStart();
                } else if (name == "hostBundleValue") {
                    // With a window, once it shows too.
                    if (!windowed || figures.firstFrame) {
                        figures.residentKiB = residentKiB(child);
                    } else {
                        residentWanted = true;
                    }
                }
            }
        }
    }
    if (open.empty() && !figures.residentKiB && figures.problem.empty()) {
        figures.problem = "the game ended early; its last line: " + outputTail;
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    close(outputPipe[0]);
    close(callbackPipe[0]);
    close(firstFramePipe[0]);
    return figures;
}

void writeScript(const std::filesystem::path& path, const json& steps) {
    std::ofstream(path) << steps.dump();
}

// "name median=.. min=.. max=.. unit (runs=N) goal" or, without values, why not.
void printFigure(const std::string& name, std::vector<double> values, const char* unit,
                 const std::string& goal, const std::string& missing) {
    if (values.empty()) {
        std::printf("%-32s n/a: %s\n", name.c_str(), missing.c_str());
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-32s median=%.1f min=%.1f max=%.1f %s (runs=%zu)%s\n", name.c_str(),
                values[values.size() / 2], values.front(), values.back(), unit, values.size(),
                goal.empty() ? "" : ("  goal " + goal).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const char* wrapperVariable = std::getenv("BENCH_GAME_WRAPPER");
    const std::string wrapper = wrapperVariable != nullptr ? wrapperVariable : "";
    signal(SIGPIPE, SIG_IGN);

    testsupport::PublisherServerProcess server;
    server.start();
    std::ifstream configFile(server.configPath());
    const json config = json::parse(configFile);
    server.patchFeatures({{config["featureSwitchesKeyMap"]["autoGuestLogin"], true}});
    const testsupport::ServerBoundBundle bundle(
        std::filesystem::path(GAME_EXECUTABLE).parent_path(), server.baseUrl(),
        server.configPath());
    const std::string initDoneText = config["initResponseLogText"];

    testsupport::TempDir folder;
    const auto container = folder.path() / "container";
    // The player answered the tracking question before: init need not wait for it.
    std::filesystem::create_directories(container / "Library" / "Device");
    std::ofstream(container / "Library" / "Device" / "tracking.json") << R"({"status": "denied"})";
    const std::vector<std::pair<std::string, std::string>> environment{
        {"APP_BUNDLE", bundle.path().string()}, {"APP_CONTAINER", container.string()}};
    const json hold = {{"wait", "logoutResult"}, {"timeout_ms", 60000}};
    const auto loginScript = folder.path() / "login.json";
    writeScript(loginScript, json::array({{{"call", "login"}},
                                          {{"wait", "login"}, {"timeout_ms", 10000}},
                                          {{"call", "hostBundleValue"}},
                                          hold}));
    const auto idleScript = folder.path() / "idle.json";
    writeScript(idleScript, json::array({{{"call", "hostBundleValue"}}, hold}));

    // The first run logs a new guest in; the others find the stored user. Each run of the game
    // has a run of the engine alone right after it, so both see the same load on the machine.
    const RunFigures first =
        runGame(GAME_EXECUTABLE, loginScript, environment, initDoneText, wrapper);
    std::string problem = first.problem;
    std::string baselineProblem = "the engine alone drew no frame (no display?)";
    const int gameRuns = first.loginCallback ? runs : 0;
    std::vector<double> init, login, gameMiB, baselineMiB, gameFrame, baselineFrame, addedFrame;
    for (int i = 0; i < gameRuns; ++i) {
        const RunFigures run =
            runGame(GAME_EXECUTABLE, loginScript, environment, initDoneText, wrapper);
        const RunFigures baseline =
            runGame(BASELINE_EXECUTABLE, idleScript, environment, initDoneText);
        if (run.initDone) {
            init.push_back(*run.initDone);
        }
        if (run.loginCallback && run.residentKiB) {
            login.push_back(*run.loginCallback);
            gameMiB.push_back(double(*run.residentKiB) / 1024);
        }
        if (baseline.residentKiB) {
            baselineMiB.push_back(double(*baseline.residentKiB) / 1024);
        }
        if (run.firstFrame) {
            gameFrame.push_back(*run.firstFrame);
        }
        if (baseline.firstFrame) {
            baselineFrame.push_back(*baseline.firstFrame);
        }
        if (run.firstFrame && baseline.firstFrame) {
            addedFrame.push_back(*run.firstFrame - *baseline.firstFrame);
        }
        if (!run.problem.empty()) {
            problem = run.problem;
        }
        if (!baseline.problem.empty()) {
            baselineProblem = baseline.problem;
        }
    }
    std::vector<double> share;
    if (!gameMiB.empty() && !baselineMiB.empty()) {
        std::sort(baselineMiB.begin(), baselineMiB.end());
        const double baselineMedian = baselineMiB[baselineMiB.size() / 2];
        for (double value : gameMiB) {
            share.push_back(value - baselineMedian);
        }
    }
    const std::string why = problem.empty() ? "the SDK logged no end of init" : problem;
    const std::string noFrame = problem.empty() ? "the game drew no frame (no display?)" : problem;
    printFigure("startup/first_frame", gameFrame, "ms", "", noFrame);
    printFigure("startup/first_frame_without_sdk", baselineFrame, "ms", "", baselineProblem);
    printFigure("startup/sdk_first_frame_added", addedFrame, "ms", "<= 10 ms", noFrame);
    printFigure("startup/init_done", init, "ms", "< 150 ms", why);
    printFigure("startup/stored_user_login", login, "ms", "", why);
    printFigure("startup/rss_logged_in", gameMiB, "MiB", "", why);
    printFigure("startup/rss_without_sdk", baselineMiB, "MiB", "", baselineProblem);
    printFigure("startup/sdk_rss_share", share, "MiB", "<= 10 MiB", why);
    return 0;
}
