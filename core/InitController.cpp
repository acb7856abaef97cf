#include "core/InitController.h"

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/interfaces/AlertPresenter.h"
#include "core/network/APIClient.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/config/SDKContext.h"
#include "foundation/logging/LogSetup.h"
#include "foundation/logging/SDKLogger.h"

namespace sdk {

InitController::InitController(SDKConfig& config, APIClient& api, const ManagerServices& services,
                               std::function<void()> resumeLogin)
    : config_(config), api_(api), services_(services), resumeLogin_(std::move(resumeLogin)) {
    platform::assertMainThread();
    initObserver_ = platform::NotificationCenter::shared().addObserver(
        SDKContext::sdkInitFinishedNotification(),
        lifetime_.guard([this](const nlohmann::json& object) { handleInitNotification(object); }));
}

void InitController::start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo) {
    platform::assertMainThread();
    if (startGate_ || configurationProblem_) {
        return;
    }
    // Its own report on stderr names the problem too.
    configurationProblem_ = config_.configurationProblem();
    if (configurationProblem_) {
        config_.setSdkDisabled(true);
        showConfigurationProblem();
        return;
    }
    warmUpConfig();
    LogSetup::setupLogging();
    startGate_ = std::make_unique<InitStartGate>(network, std::move(prepareDeviceInfo));
    startGate_->start(lifetime_.guard([this] { requestSDKInit(); }));
}

void InitController::showConfigurationProblem() {
    auto presenter = ManagerServices::alerts();
    if (!configurationProblem_ || !presenter || configurationAlertOpen_) {
        return;
    }
    configurationAlertOpen_ = true;
    std::string message = "Its configuration cannot be read (";
    message.append(*configurationProblem_).append("). Reinstalling the game should mend it.");
    presenter->showAlert(kConfigurationProblemTitle, message, {kConfigurationProblemButton},
                         lifetime_.guard([this](int) { configurationAlertOpen_ = false; }));
}

void InitController::warmUpConfig() {
    const auto& config = SDKConfig::shared();
    config.strings();
    config.dialogTexts();
}

void InitController::handleInitNotification(const nlohmann::json& object) {
    if (initStateOfObject(object) != InitState::done) {
        return;
    }
    if (config_.loginState() == LoginState::requested) {
        SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText1);
        resumeLogin_();
    }
    if (!config_.featureSwitches().loggingEnabled) {
        SDKLogger::shared().removeAllDestinations();
    }
}

void InitController::requestSDKInit() {
    platform::assertMainThread();
    if (config_.initState() != InitState::idle) {
        SDK_LOG(LogLevels::kInfo, config_.strings().initRequestLogText1,
                stateNumber(config_.initState()));
        return;
    }
    retryTimer_.cancel();
    SDK_LOG(LogLevels::kInfo, config_.strings().initRequestLogText2);
    config_.setInitState(InitState::running);
    api_.requestInit(lifetime_.guard([this](nlohmann::json response) { finishInit(response); }),
                     lifetime_.guard([this](platform::Error error) { handleInitFailure(error); }),
                     lifetime_.guard([this] { setRetrying(true); }));
}

void InitController::finishInit(const nlohmann::json& response) {
    retryBackoff_.reset();
    setRetrying(false);
    services_.runActions(response, lifetime_.guard([this] {
        SDK_LOG(LogLevels::kInfo, config_.strings().initResponseLogText);
        config_.setInitState(InitState::done);
    }));
}

void InitController::handleInitFailure(const platform::Error& error) {
    platform::assertMainThread();
    config_.setInitState(InitState::idle);
    const std::string message = errorMessage(config_, error);
    SDK_LOG(LogLevels::kInfo, config_.strings().initFailureLogText, message);
    const long retryCode =
        std::strtol(entryText(config_.strings().retryErrorCode).c_str(), nullptr, 10);
    auto presenter = ManagerServices::alerts();
    if (error.code == retryCode && presenter) {
        presenter->showAlert(entryText(config_.dialogTexts().initRetryButtonTitle), message, {},
                             lifetime_.guard([this](int) { requestSDKInit(); }));
        return;
    }
    scheduleRetry();
}

void InitController::setRetrying(bool retrying) {
    if (retrying == retrying_) {
        return;
    }
    retrying_ = retrying;
    auto feedback = ManagerServices::feedback();
    if (!feedback) {
        return;
    }
    if (retrying) {
        const std::string text = entryText(config_.dialogTexts().initRetryingText);
        feedback->showStatusMessage(text);
        if (config_.loginState() == LoginState::requested) {
            // A login waits under the HUD: it says why now.
            feedback->showLoadingWithText(text);
        }
    } else {
        feedback->hideStatusMessage();
    }
}

void InitController::scheduleRetry() {
    setRetrying(true);
    retryTimer_ =
        platform::MainLoop::shared().schedule(retryBackoff_.next(), [this] { requestSDKInit(); });
}

}  // namespace sdk
