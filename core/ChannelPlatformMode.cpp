#include "core/ChannelPlatformMode.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

ChannelPlatformMode::ChannelPlatformMode(const SDKConfig& config, APIClient& api,
                                         const ManagerServices& services, LoginSuccess loginSuccess)
    : config_(config), api_(api), services_(services), loginSuccess_(std::move(loginSuccess)) {}

bool ChannelPlatformMode::startChannelLoginIfNeeded() {
    platform::assertMainThread();
    if (!config_.channelPlatformMode()) {
        return false;
    }
    const auto& methods = config_.featureSwitches().loginMethods();
    if (methods.size() != 1 ||
        entryText(methods.front().name) != entryText(config_.strings().channelLoginMethodId)) {
        return false;
    }
    startChannelLogin();
    return true;
}

void ChannelPlatformMode::startChannelLogin() {
    platform::assertMainThread();
    if (auto screens = ManagerServices::screens()) {
        screens->closeTopScreen();
    }
    auto partners = ManagerServices::partners();
    if (!partners) {
        return;
    }
    partners->channelLogin(lifetime_.guard([this](const std::string& userId,
                                                  const std::string& token) {
        ManagerServices::showLoading();
        api_.channelLogin(userId, token, lifetime_.guard([this](const nlohmann::json& response) {
            ManagerServices::hideLoading();
            if (loginSuccess_) {
                loginSuccess_(response);
            }
        }),
                          lifetime_.guard([this](const platform::Error& error) {
                              ManagerServices::hideLoading();
                              services_.showAlert(config_.dialogTexts().notLoggedInMessage,
                                                  errorMessage(config_, error));
                          }));
    }));
}

void ChannelPlatformMode::logoutChannelPlatformIfNeeded() {
    platform::assertMainThread();
    if (!config_.channelPlatformMode()) {
        return;
    }
    if (auto partners = ManagerServices::partners()) {
        partners->channelLogout();
    }
}

bool ChannelPlatformMode::channelPayIfNeeded(const PayRequest& order, const std::string& payType) {
    platform::assertMainThread();
    const std::string marker = entryText(config_.strings().payTypeChannelMarker);
    if (!config_.channelPlatformMode() || marker.empty() ||
        payType.find(marker) == std::string::npos) {
        return false;
    }
    payThroughChannelPlatform(order);
    return true;
}

void ChannelPlatformMode::payThroughChannelPlatform(const PayRequest& order) {
    platform::assertMainThread();
    ManagerServices::hideLoading();
    if (auto partners = ManagerServices::partners()) {
        partners->channelPay(order);
    }
}

void ChannelPlatformMode::submitChannelRoleInfoIfNeeded(const RoleInfo& role) {
    if (config_.channelPlatformMode()) {
        submitChannelRoleInfo(role);
    }
}

void ChannelPlatformMode::submitChannelRoleInfo(const RoleInfo& role) {
    platform::assertMainThread();
    if (auto partners = ManagerServices::partners()) {
        partners->channelSubmitRole(role);
    }
}

}  // namespace sdk
