#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PushMessageModel.h"
#include "core/push/PushConnectionInfo.h"
#include "platform/push/MqttSessionManager.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {

class APIClient;
class PanelScreenDelegate;
class SDKConfig;

// The server's push channel: fetches the connection data through the API client, keeps one
// MQTT session to the broker, narrows the subscriptions while the app is not active, and turns
// each message into an action of the installed UI (ball badge, marquee, alert, pages) or of
// the SDK manager (links, ending the app).
//
// The connection data is fetched when asked (server action 8, the delayed reconnect of a
// disconnect message) and again before each reconnect after an unexpected loss, at most one
// fetch at a time; the session's own reconnect delay, doubling up to a minute, spaces those
// fetches, so a server that is down is not asked again and again. Main thread.
class PushMessageManager : public platform::MqttSessionDelegate {
  public:
    using LinkOpener = std::function<void(const std::string& url)>;
    // Ends the process with the status, after writing out the logs.
    using Terminator = std::function<void(int status)>;
    // Asks for the app's rating (the store's review prompt by default).
    using ReviewRequester = std::function<void()>;

    // The session keeps to the limits (the defaults are the channel's own).
    PushMessageManager(SDKConfig& config, APIClient& api, platform::MqttSessionLimits limits = {});
    ~PushMessageManager() override;
    PushMessageManager(const PushMessageManager&) = delete;
    PushMessageManager& operator=(const PushMessageManager&) = delete;

    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    void setTerminator(Terminator terminator) { terminate_ = std::move(terminator); }
    void setReviewRequester(ReviewRequester requester) { requestReview_ = std::move(requester); }
    // What the pages the channel opens report to.
    void setScreenDelegate(std::weak_ptr<PanelScreenDelegate> delegate) {
        screenDelegate_ = std::move(delegate);
    }

    // Fetches the connection data and connects with it; nothing while a fetch is under way.
    void fetchConnectionInfo();
    void connectWithInfo(const PushConnectionInfo& info);
    // Closes the connection and cancels what would open it again: a pending delayed fetch, the
    // answer of a fetch under way and the session's reconnect. Logout calls it.
    void disconnect();
    // Both act only while connected.
    void subscribeForBackground(const std::string& kind);
    void subscribeAll();

    const std::optional<PushConnectionInfo>& connectionInfo() const { return connectionInfo_; }
    // Nothing until the first connect.
    const platform::MqttSessionManager* session() const { return session_.get(); }
    bool isFetching() const { return fetching_; }

    // Session delegate.
    void sessionManagerDidReceiveMessage(platform::MqttSessionManager& manager,
                                         const platform::MqttMessage& message) override;
    void sessionManagerWillReconnect(platform::MqttSessionManager& manager) override;
    void sessionManagerReportedProblem(platform::MqttSessionManager& manager,
                                       const platform::Error& problem) override;

  private:
    struct AlertButton {
        std::string title;
        std::string kind;
        std::string url;
    };

    void handleMessage(const std::string& topic, const nlohmann::json& message);
    void showBadge(const nlohmann::json& message);
    void showMarquee(PushMessageModel model);
    void showAlert(const PushMessageModel& model);
    void tapAlertButton(const std::vector<AlertButton>& buttons, int index);
    void showWebPopup(const nlohmann::json& message);
    void openLinkMessage(const PushMessageModel& model);
    void disconnectFor(const PushMessageModel& model);
    void openLink(const std::string& url) const;
    std::vector<AlertButton> alertButtons(const nlohmann::json& buttons) const;

    SDKConfig& config_;
    APIClient& api_;
    platform::MqttSessionLimits limits_;
    LinkOpener openLink_;
    Terminator terminate_;
    ReviewRequester requestReview_;
    std::weak_ptr<PanelScreenDelegate> screenDelegate_;

    std::optional<PushConnectionInfo> connectionInfo_;
    std::vector<PushTopic> topics_;
    std::unique_ptr<platform::MqttSessionManager> session_;
    bool fetching_ = false;
    // Bumped by disconnect(): the answer of a fetch started before it is dropped.
    unsigned fetchGeneration_ = 0;
    platform::Timer delayedFetch_;
    platform::ObserverToken resignActive_;
    platform::ObserverToken becomeActive_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
