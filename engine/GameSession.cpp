/*
 * Ties the launch arguments, the application controller, the window and the script into one run on
 * the main loop. prepare() has to succeed before run(), which uses the script and files it left
 * ready. The callback log is shared: it is the bridge's receiver for host results, and the script
 * player takes its waits from it. Closing the window, an ending signal and the player's completion
 * all go through end(), whose status run() returns once the loop stops.
 */
#include "engine/GameSession.h"

#include <csignal>

#include "engine/ApplicationLifecycle.h"
#include "engine/GameClient.h"
#include "engine/GameDisplay.h"
#include "engine/GameScreenController.h"
#include "engine/ScriptPlayer.h"
#include "engine/velmora/HostAppController.h"
#include "engine/velmora/HostResultBridge.h"
#include "platform/runtime/MainLoop.h"

namespace engine {

GameSession::GameSession(LaunchArguments arguments) : arguments_(std::move(arguments)) {}

GameSession::~GameSession() {
    // The bridge holds a plain pointer to callbacks_, which is about to be destroyed; a receiver
    // set since by someone else is left in place.
    if (velmora::HostResultBridge::receiver() == &callbacks_) {
        velmora::HostResultBridge::setReceiver(nullptr);
    }
}

bool GameSession::prepare(platform::Error* error) {
    if (arguments_.scriptPath) {
        // The script is read before the first-frame file is opened, so a bad script returns before
        // that file is truncated.
        script_ = GameScript::fromFile(*arguments_.scriptPath, error);
        if (!script_) {
            return false;
        }
    }
    if (arguments_.firstFrameOutPath) {
        firstFrameOut_.open(*arguments_.firstFrameOutPath, std::ios::trunc);
        if (!firstFrameOut_) {
            if (error != nullptr) {
                *error = {"engine.session", 1,
                          "cannot write " + arguments_.firstFrameOutPath->string()};
            }
            return false;
        }
    }
    return !arguments_.callbacksOutPath ||
           callbacks_.openJournal(*arguments_.callbacksOutPath, error);
}

int GameSession::run(velmora::HostAppController& controller) {
    velmora::HostResultBridge::setReceiver(&callbacks_);
    game_ = std::make_unique<GameClient>(controller, callbacks_);
    lifecycle_ = std::make_unique<ApplicationLifecycle>(controller);
    // The handlers dereference lifecycle_, so it has to exist before the first signal is watched.
    signals_.watch(SIGUSR1, [this] { lifecycle_->enterBackground(); });
    signals_.watch(SIGUSR2, [this] { lifecycle_->becomeActive(); });
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        signals_.watch(signalNumber, [this] { end(0); });
    }

    lifecycle_->launch(arguments_.launchOptions());
    showScreen(controller);
    platform::MainLoop::shared().post([this] {
        lifecycle_->becomeActive();
        startGame();
    });
    platform::MainLoop::shared().run();

    // The player goes first, so a callback caused by terminate() cannot set off another script
    // step.
    player_.reset();
    lifecycle_->terminate();
    return status_;
}

void GameSession::end(int status) {
    status_ = status;
    platform::MainLoop::shared().quit();
}

void GameSession::showScreen(velmora::HostAppController& controller) {
    display_ = std::make_unique<GameDisplay>();
    const unsigned orientations =
        controller.supportedInterfaceOrientationsForWindow(&display_->window());
    screen_ = std::make_shared<GameScreenController>(*game_, callbacks_);
    GameDisplay::WindowEvents events;
    events.focused = [this] { lifecycle_->becomeActive(); };
    events.unfocused = [this] { lifecycle_->resignActive(); };
    events.minimized = [this] { lifecycle_->enterBackground(); };
    events.restored = [this] { lifecycle_->becomeActive(); };
    events.closed = [this] { end(0); };
    if (firstFrameOut_.is_open()) {
        // std::endl flushes, so a reader sees the line while the game is still running.
        events.firstFrame = [this] { firstFrameOut_ << "first frame" << std::endl; };
    }
    display_->show(screen_, orientations, arguments_.headless, GameScreenController::gameTitle(),
                   std::move(events));
}

void GameSession::startGame() {
    if (!script_) {
        game_->init();
        return;
    }
    auto screenshot = [this](const std::string& name, platform::Error* error) {
        return display_->writeScreenshot(arguments_.screenshotDirectory / (name + ".png"), error);
    };
    // The script is moved out of script_, so this may happen only once per session. With the
    // default folder, a screenshot named shop goes to ./shop.png.
    player_ = std::make_unique<ScriptPlayer>(std::move(*script_), *game_, callbacks_, screenshot);
    player_->start([this](ScriptPlayer::Status status) { end(status); });
}

}  // namespace engine
