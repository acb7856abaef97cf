// SDKManager: start, init request, launch and open-URL entries.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Corvantis.h"
#include "core/SDKManager.h"
#include "core/interfaces/AlertPresenter.h"
#include "core/network/APIClient.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/logging/LogSetup.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/JsonLookup.h"

namespace sdk {

using platform::textAt;
using platform::valueAt;
namespace {

// The keys under which the life cycle hands over the URL that opened the app.
constexpr const char* kLaunchURLKey = "url";
constexpr const char* kURLContextsKey = "urlContexts";

// The URL of the first context, when there is one.
std::optional<std::string> firstContextURL(const nlohmann::json& contexts) {
    if (!contexts.is_array() || contexts.empty()) {
        return std::nullopt;
    }
    return textAt(contexts.front(), kLaunchURLKey);
}

}  // namespace

void SDKManager::bootstrap() {
    Corvantis::load();
    shared().start(NetworkMonitor::shared(), [](std::function<void()> done) {
        AppInfo::prepareWithCompletion(std::move(done));
    });
}

void SDKManager::start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo) {
    if (startGate_) {
        return;
    }
    warmUpConfig();
    LogSetup::setupLogging();
    startGate_ = std::make_unique<InitStartGate>(network, std::move(prepareDeviceInfo));
    std::weak_ptr<SDKManager> weak = weakSelf();
    startGate_->start([weak] {
        if (auto self = weak.lock()) {
            self->requestSDKInit();
        }
    });
}

void SDKManager::warmUpConfig() {
    const auto& config = SDKConfig::shared();
    config.strings();
    config.dialogTexts();
}

void SDKManager::handleInitNotification(const nlohmann::json& object) {
    if (!object.is_number_integer() || object.get<long long>() != 2) {
        return;
    }
    if (config_.loginState() == 1) {
        SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText1);
        login();
    }
    if (!config_.featureSwitches().loggingEnabled) {
        SDKLogger::shared().removeAllDestinations();
    }
}

void SDKManager::requestSDKInit() {
    if (config_.initState() != 0) {
        SDK_LOG(LogLevels::kInfo, config_.strings().initRequestLogText1, config_.initState());
        return;
    }
    initRetryTimer_.cancel();
    SDK_LOG(LogLevels::kInfo, config_.strings().initRequestLogText2);
    config_.setInitState(1);
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.requestInit(
        [weak](nlohmann::json response) {
            if (auto self = weak.lock()) {
                self->finishInit(response);
            }
        },
        [weak](platform::Error error) {
            if (auto self = weak.lock()) {
                self->handleInitFailure(error);
            }
        });
}

void SDKManager::finishInit(const nlohmann::json& response) {
    initRetryDelay_ = kFirstInitRetryDelay;
    std::weak_ptr<SDKManager> weak = weakSelf();
    actions_.runActions(ServerActionHandler::noticesOfResponse(response), 0, [weak] {
        if (auto self = weak.lock()) {
            SDK_LOG(LogLevels::kInfo, self->config_.strings().initResponseLogText);
            self->config_.setInitState(2);
        }
    });
}

void SDKManager::handleInitFailure(const platform::Error& error) {
    config_.setInitState(0);
    const std::string message = errorMessage(error);
    SDK_LOG(LogLevels::kInfo, config_.strings().initFailureLogText, message);
    const long retryCode =
        std::strtol(config_.strings().retryErrorCode.value_or("").c_str(), nullptr, 10);
    auto presenter = AlertPresenter::installed();
    if (error.code == retryCode && presenter) {
        std::weak_ptr<SDKManager> weak = weakSelf();
        presenter->showAlert(config_.dialogTexts().initRetryButtonTitle.value_or(""), message, {},
                             [weak](int) {
                                 if (auto self = weak.lock()) {
                                     self->requestSDKInit();
                                 }
                             });
        return;
    }
    scheduleInitRetry();
}

void SDKManager::scheduleInitRetry() {
    initRetryTimer_ =
        platform::MainLoop::shared().schedule(initRetryDelay_, [this] { requestSDKInit(); });
    initRetryDelay_ = std::min(initRetryDelay_ * 2, kMaxInitRetryDelay);
}

void SDKManager::didFinishLaunching(const nlohmann::json& launchOptions,
                                    const nlohmann::json& connectionOptions) {
    if (auto url = textAt(launchOptions, kLaunchURLKey)) {
        config_.setLaunchURLString(std::move(url));
    }
    if (connectionOptions.is_object() && connectionOptions.contains(kURLContextsKey)) {
        if (auto url = firstContextURL(connectionOptions[kURLContextsKey])) {
            config_.setLaunchURLString(std::move(url));
        }
    }
    SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText2, config_.launchURLString());
    if (auto partners = PartnerServices::installed()) {
        partners->didFinishLaunching(launchOptions, connectionOptions);
    }
}

bool SDKManager::handleOpenURL(const std::string& url, const nlohmann::json& options,
                               const nlohmann::json& urlContexts) {
    std::optional<std::string> logged;
    if (!options.is_null()) {
        logged = url;
    }
    if (auto contextURL = firstContextURL(urlContexts)) {
        logged = contextURL;
    }
    SDK_LOG(LogLevels::kInfo, config_.strings().initStepLogText3, logged);
    const std::string target = url.empty() ? firstContextURL(urlContexts).value_or("") : url;
    if (handleSDKSchemeURL(target)) {
        return true;
    }
    if (auto partners = PartnerServices::installed()) {
        return partners->handleOpenURL(url, options, urlContexts);
    }
    return false;
}

}  // namespace sdk
