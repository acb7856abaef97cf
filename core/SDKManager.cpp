#include "core/SDKManager.h"

#include <utility>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/config/SDKContext.h"
#include "foundation/logging/SDKLogger.h"

namespace sdk {

SDKManager& SDKManager::shared() {
    // Never destroyed: screens, timers and request blocks may reach it until the process ends.
    static const auto* const manager = new std::shared_ptr<SDKManager>(
        create(SDKConfig::shared(), SessionStore::shared(), APIClient::shared()));
    return **manager;
}

std::shared_ptr<SDKManager> SDKManager::create(SDKConfig& config, SessionStore& sessions,
                                               APIClient& api) {
    std::shared_ptr<SDKManager> manager(new SDKManager(config, sessions, api));
    std::weak_ptr<SDKManager> weak = manager;
    manager->initObserver_ = platform::NotificationCenter::shared().addObserver(
        SDKContext::sdkInitFinishedNotification(), [weak](const nlohmann::json& object) {
            if (auto self = weak.lock()) {
                self->handleInitNotification(object);
            }
        });
    return manager;
}

SDKManager::SDKManager(SDKConfig& config, SessionStore& sessions, APIClient& api)
    : config_(config), sessions_(sessions), api_(api), actions_(*this) {}

SDKManager::~SDKManager() = default;

void SDKManager::setHostDelegate(std::weak_ptr<HostBridgeDelegate> delegate) {
    hostDelegate_ = std::move(delegate);
}

std::string SDKManager::errorMessage(const platform::Error& error) {
    return ConfigFormat::format(
        SDKConfig::shared().strings().errorMessageFormat.value_or("%@ (%ld)"),
        {error.message, error.code});
}

void SDKManager::showAlert(const std::optional<std::string>& title,
                           const std::string& message) const {
    if (auto presenter = AlertPresenter::installed()) {
        presenter->showAlert(title.value_or(""), message);
    } else {
        SDK_LOG(LogLevels::kInfo, config_.strings().alertNotShownLogText, message);
    }
}

void SDKManager::hideLoading() const {
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->hideLoading();
    }
}

void SDKManager::showScreen(unsigned type, std::any parameter) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->showScreen(type, std::move(parameter), weakSelf());
    } else {
        SDK_LOG(LogLevels::kInfo, config_.strings().screenNotShownLogText, type);
    }
}

}  // namespace sdk
