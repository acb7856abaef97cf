#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/GameScript.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"

namespace engine {

class CallbackLog;
class GameClient;

// Plays a game script on the main loop: one step per turn of the loop, so the app's own work
// runs between them. A wait takes the next callback of its name the script has not yet waited
// for, including one that arrived before the wait began (but not before the script started).
// Main thread.
class ScriptPlayer {
  public:
    // A tap or type_file that finds nothing in time ends as a wait that timed out.
    enum Status { finished = 0, waitTimedOut = 1, screenshotFailed = 3 };
    static constexpr platform::Duration retryInterval{100};
    // Writes the screenshot; false with error set when it could not.
    using Screenshotter = std::function<bool(const std::string& name, platform::Error* error)>;
    using Completion = std::function<void(Status status)>;

    ScriptPlayer(GameScript script, GameClient& game, CallbackLog& callbacks,
                 Screenshotter screenshotter);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // The completion runs once, after the last step or the first that fails (a line on stderr
    // says which and why).
    void start(Completion completion);
    bool isRunning() const { return running_; }

  private:
    void scheduleNextStep();
    void runStep(const ScriptStep& step);
    void runCall(const ScriptStep& step);
    void beginWait(const ScriptStep& step);
    // Runs the attempt now and every retryInterval until it succeeds or the step's timeout has
    // passed, then the next step or a failure named by what.
    void retryUntilDone(const ScriptStep& step, std::function<bool()> attempt, const char* what,
                        platform::Duration waited = platform::Duration(0));
    bool takeCallback(const std::string& name);
    void callbackArrived(const std::string& name);
    void finish(Status status);

    GameScript script_;
    GameClient& game_;
    Screenshotter screenshotter_;
    Completion completion_;
    std::size_t nextStep_ = 0;
    bool running_ = false;
    std::string awaited_;
    platform::Timer waitTimer_;
    std::size_t firstRecord_ = 0;
    std::map<std::string, std::size_t> taken_;
    CallbackLog& callbacks_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
