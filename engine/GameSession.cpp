#include "engine/GameSession.h"

#include <csignal>

#include "engine/ApplicationLifecycle.h"
#include "engine/GameClient.h"
#include "engine/ScriptPlayer.h"
#include "engine/velmora/HostResultBridge.h"
#include "platform/runtime/MainLoop.h"

namespace engine {

GameSession::GameSession(LaunchArguments arguments) : arguments_(std::move(arguments)) {}

GameSession::~GameSession() {
    if (velmora::HostResultBridge::receiver() == &callbacks_) {
        velmora::HostResultBridge::setReceiver(nullptr);
    }
}

bool GameSession::prepare(platform::Error* error) {
    if (arguments_.scriptPath) {
        script_ = GameScript::fromFile(*arguments_.scriptPath, error);
        if (!script_) {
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
    signals_.watch(SIGUSR1, [this] { lifecycle_->enterBackground(); });
    signals_.watch(SIGUSR2, [this] { lifecycle_->becomeActive(); });
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        signals_.watch(signalNumber, [this] { end(0); });
    }

    lifecycle_->launch(arguments_.launchOptions());
    platform::MainLoop::shared().post([this] {
        lifecycle_->becomeActive();
        startGame();
    });
    platform::MainLoop::shared().run();

    player_.reset();
    lifecycle_->terminate();
    return status_;
}

void GameSession::end(int status) {
    status_ = status;
    platform::MainLoop::shared().quit();
}

void GameSession::startGame() {
    if (script_) {
        player_ = std::make_unique<ScriptPlayer>(std::move(*script_), *game_, callbacks_, nullptr);
        player_->start([this](ScriptPlayer::Status status) { end(status); });
    }
}

}  // namespace engine
