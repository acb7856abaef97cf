#include "core/ManagerServices.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"

namespace sdk {

std::shared_ptr<AlertPresenter> ManagerServices::alerts() {
    return AlertPresenter::installed();
}

std::shared_ptr<FeedbackPresenter> ManagerServices::feedback() {
    return FeedbackPresenter::installed();
}

std::shared_ptr<FloatingBallPresenter> ManagerServices::floatingBall() {
    return FloatingBallPresenter::installed();
}

std::shared_ptr<PartnerServices> ManagerServices::partners() {
    return PartnerServices::installed();
}

std::shared_ptr<PurchaseFlow> ManagerServices::purchaseFlow() {
    return PurchaseFlow::installed();
}

std::shared_ptr<ScreenPresenter> ManagerServices::screens() {
    return ScreenPresenter::installed();
}

std::shared_ptr<WebBridgeHandler> ManagerServices::webBridge() {
    return WebBridgeHandler::installed();
}

void ManagerServices::showAlert(const std::optional<std::string>& title,
                                const std::string& message) const {
    if (auto presenter = alerts()) {
        presenter->showAlert(entryText(title), message);
    } else {
        SDK_LOG(LogLevels::kInfo, config.strings().alertNotShownLogText, message);
    }
}

void ManagerServices::showLoading() {
    if (auto presenter = feedback()) {
        presenter->showLoading();
    }
}

void ManagerServices::showLoadingWithText(const std::string& text) {
    if (auto presenter = feedback()) {
        presenter->showLoadingWithText(text);
    }
}

void ManagerServices::hideLoading() {
    if (auto presenter = feedback()) {
        presenter->hideLoading();
    }
}

void ManagerServices::showToast(const std::optional<std::string>& text,
                                FeedbackPresenter::ToastPosition position) {
    if (auto presenter = feedback()) {
        presenter->showToast(entryText(text), position);
    }
}

void ManagerServices::showScreen(ScreenType type, ScreenParameter parameter) const {
    if (auto presenter = screens()) {
        presenter->showScreen(type, std::move(parameter), screenDelegate);
    } else {
        SDK_LOG(LogLevels::kInfo, config.strings().screenNotShownLogText, screenTypeNumber(type));
    }
}

void ManagerServices::showWebPage(const std::string& url) const {
    showScreen(ScreenType::fullScreenWeb, url);
}

void ManagerServices::showPanelWebPage(const std::string& url) const {
    showScreen(ScreenType::webPage, url);
}

void ManagerServices::showPanelWebPageInDetachedWindow(const std::string& url) const {
    if (auto presenter = screens()) {
        presenter->showScreenInDetachedWindow(ScreenType::webPage, url, screenDelegate);
    }
}

void ManagerServices::showBindPhoneScreen(const nlohmann::json& first,
                                          const std::optional<nlohmann::json>& second) const {
    showScreen(ScreenType::bindPhone, nlohmann::json::array({first, second.value_or("")}));
}

std::string errorMessage(const SDKConfig& config, const platform::Error& error) {
    return ConfigFormat::format(config.strings().errorMessageFormat.value_or("%@ (%ld)"),
                                {error.message, error.code});
}

}  // namespace sdk
