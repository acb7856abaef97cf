#include "core/ServerActionHandler.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/LinkOpener.h"
#include "core/ManagerServices.h"
#include "core/interfaces/AlertPresenter.h"
#include "core/push/PushMessageManager.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {
namespace {

// The server's action codes; 5, 7 and any other code have no action.
enum class ServerAction : long {
    log = 0,
    alertThenQuit = 1,
    update = 2,
    disableSDK = 3,
    showPage = 4,
    bindPhone = 6,
    startPush = 8,
};

}  // namespace

ServerActionHandler::ServerActionHandler(SDKConfig& config, ManagerServices& services,
                                         const LinkOpener& links)
    : config_(config), services_(services), links_(links) {
    platform::assertMainThread();
}

std::vector<NoticeModel> ServerActionHandler::noticesOfResponse(const nlohmann::json& response) {
    const std::string key = entryText(SDKConfig::shared().strings().actionListKey);
    if (!response.is_object() || !response.contains(key) || !response[key].is_array()) {
        return {};
    }
    std::vector<NoticeModel> notices;
    for (const auto& entry : response[key]) {
        if (auto notice = modelFromJson<NoticeModel>(entry)) {
            notices.push_back(std::move(*notice));
        } else {
            SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText6,
                    entry.dump());
        }
    }
    return notices;
}

void ServerActionHandler::runActions(const std::vector<NoticeModel>& notices, std::size_t index,
                                     const std::function<void()>& completion) {
    platform::assertMainThread();
    for (std::size_t i = index; i < notices.size(); ++i) {
        runAction(notices[i]);
    }
    if (completion) {
        completion();
    }
}

void ServerActionHandler::runAction(const NoticeModel& notice) {
    switch (static_cast<ServerAction>(notice.action())) {
        case ServerAction::log:
            logNotice(notice);
            break;
        case ServerAction::alertThenQuit:
            alertThenQuit(notice);
            break;
        case ServerAction::update:
            promptUpdate(notice);
            break;
        case ServerAction::disableSDK:
            disableSDK(notice);
            break;
        case ServerAction::showPage:
            showPage(notice);
            break;
        case ServerAction::bindPhone:
            showBindPhone(notice);
            break;
        case ServerAction::startPush:
            startPush(notice);
            break;
        default:
            // Codes 5 and 7 have no action; unknown types read as 999.
            break;
    }
}

void ServerActionHandler::logNotice(const NoticeModel& /*notice*/) {
    SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText1);
}

void ServerActionHandler::alertThenQuit(const NoticeModel& notice) {
    afterAlertDelay([this, message = entryText(notice.text)] {
        auto presenter = AlertPresenter::installed();
        if (!presenter) {
            SDK_LOG(LogLevels::kInfo, SDKConfig::shared().strings().alertNotShownLogText, message);
            return;
        }
        presenter->showAlert(entryText(SDKConfig::shared().dialogTexts().alertTitle), message, {},
                             lifetime_.guard([this](int) { terminator_(0); }));
    });
}

void ServerActionHandler::promptUpdate(const NoticeModel& notice) {
    afterAlertDelay([this, notice] {
        auto presenter = AlertPresenter::installed();
        if (!presenter) {
            SDK_LOG(LogLevels::kInfo, SDKConfig::shared().strings().alertNotShownLogText,
                    entryText(notice.text));
            return;
        }
        const auto& dialogs = SDKConfig::shared().dialogTexts();
        std::vector<std::string> buttons{entryText(dialogs.updateButtonTitle)};
        if (!notice.flag) {
            buttons.push_back(entryText(dialogs.updateLaterButtonTitle));
        }
        presenter->showAlert(entryText(dialogs.updateTitle), entryText(notice.text),
                             std::move(buttons), lifetime_.guard([this, notice](int index) {
                                 if (index != 0) {
                                     return;
                                 }
                                 // The prompt comes back until the app is updated.
                                 promptUpdate(notice);
                                 links_.openLink(entryText(notice.targetURL));
                             }));
    });
}

void ServerActionHandler::disableSDK(const NoticeModel& notice) {
    SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText2,
            entryText(notice.targetURL));
    config_.setSdkDisabled(true);
    services_.host.reset();
    services_.showPanelWebPageInDetachedWindow(entryText(notice.targetURL));
}

void ServerActionHandler::showPage(const NoticeModel& notice) {
    SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText3,
            entryText(notice.targetURL));
    services_.showPanelWebPage(entryText(notice.targetURL));
}

void ServerActionHandler::showBindPhone(const NoticeModel& notice) {
    SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText4, notice.flag);
    services_.showBindPhoneScreen(notice.flag, std::nullopt);
}

void ServerActionHandler::startPush(const NoticeModel& /*notice*/) {
    SDK_LOG(LogLevels::kDebug, SDKConfig::shared().strings().serverActionLogText5);
    if (services_.push != nullptr) {
        services_.push->fetchConnectionInfo();
    }
}

void ServerActionHandler::afterAlertDelay(std::function<void()> task) {
    platform::MainLoop::shared().postAfter(kAlertDelay, lifetime_.guard(std::move(task)));
}

void ServerActionHandler::endProcess(int status) {
    SDKLogger::shared().drainAll();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace sdk
