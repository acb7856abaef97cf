#pragma once

#include <fstream>
#include <memory>
#include <optional>

#include "engine/CallbackLog.h"
#include "engine/GameScript.h"
#include "engine/LaunchArguments.h"
#include "engine/SignalWatch.h"
#include "platform/runtime/Error.h"

namespace velmora {
class HostAppController;
}

namespace engine {

class ApplicationLifecycle;
class GameClient;
class GameDisplay;
class GameScreenController;
class ScriptPlayer;

// One run of the game: launches the application controller, shows the game screen, makes the
// app active, then plays the script (if any; the game ends after it) or sends the game's init
// request, and runs the main loop until the game ends. Signals and the window move the app:
// SIGUSR1 or minimising to the background, SIGUSR2 or restoring back to active, losing and
// gaining focus to inactive and back; SIGTERM, SIGINT, SIGHUP or closing the window end it.
// Main thread.
class GameSession {
  public:
    explicit GameSession(LaunchArguments arguments);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Reads the script and opens the callbacks and first-frame files; false (error set) when one
    // fails.
    bool prepare(platform::Error* error);
    // The exit status: 0 when the game ended normally, else the script's failure.
    int run(velmora::HostAppController& controller);
    // Any time during run(): stops the main loop; run() then answers the status.
    void end(int status);

  private:
    void showScreen(velmora::HostAppController& controller);
    void startGame();

    LaunchArguments arguments_;
    std::optional<GameScript> script_;
    CallbackLog callbacks_;
    std::ofstream firstFrameOut_;
    std::unique_ptr<GameClient> game_;
    std::unique_ptr<ApplicationLifecycle> lifecycle_;
    std::unique_ptr<GameDisplay> display_;
    std::shared_ptr<GameScreenController> screen_;
    std::unique_ptr<ScriptPlayer> player_;
    SignalWatch signals_;
    int status_ = 0;
};

}  // namespace engine
