#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/config/NoticeModel.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class LinkOpener;
class SDKConfig;
struct ManagerServices;

// Runs the server actions of an init or login answer: notices, the alert that ends the app,
// update prompts, the kill switch, pages, the bind-phone screen and the push channel's start.
// The whole list is started in one pass and the completion runs right after the last action
// was started, before the delayed alerts appear. Main thread.
class ServerActionHandler {
  public:
    // The delay of the alert (code 1) and of the update prompt (code 2).
    static constexpr std::chrono::milliseconds kAlertDelay{500};

    // Ends the process with the status; tests replace it.
    using Terminator = std::function<void(int status)>;

    // Clears the services' host delegate when the server disables the SDK.
    ServerActionHandler(SDKConfig& config, ManagerServices& services, const LinkOpener& links);
    ServerActionHandler(const ServerActionHandler&) = delete;
    ServerActionHandler& operator=(const ServerActionHandler&) = delete;

    // Starts the action of every notice from the index on, then calls the completion (may be
    // empty).
    void runActions(const std::vector<NoticeModel>& notices, std::size_t index,
                    const std::function<void()>& completion);
    // The notices of a server answer's action list (configured actionListKey); entries that do
    // not map are skipped.
    static std::vector<NoticeModel> noticesOfResponse(const nlohmann::json& response);

    // One action per code.
    void logNotice(const NoticeModel& notice);
    void alertThenQuit(const NoticeModel& notice);
    void promptUpdate(const NoticeModel& notice);
    void disableSDK(const NoticeModel& notice);
    void showPage(const NoticeModel& notice);
    void showBindPhone(const NoticeModel& notice);
    void startPush(const NoticeModel& notice);

    void setTerminator(Terminator terminator) { terminator_ = std::move(terminator); }
    // Writes out what the log destinations were given, then ends the process at once, without
    // running static destructors under the main loop's feet.
    static void endProcess(int status);

  private:
    void runAction(const NoticeModel& notice);
    // Runs the task after kAlertDelay unless this handler is gone by then.
    void afterAlertDelay(std::function<void()> task);

    SDKConfig& config_;
    ManagerServices& services_;
    const LinkOpener& links_;
    Terminator terminator_ = &ServerActionHandler::endProcess;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
