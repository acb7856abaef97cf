#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/ScreenType.h"
#include "platform/runtime/Error.h"

namespace sdk {

class AlertPresenter;
class FloatingBallPresenter;
class HostBridgeDelegate;
class PanelScreenDelegate;
class PartnerServices;
class PurchaseFlow;
class PurchaseFlowDelegate;
class PushMessageManager;
class ScreenPresenter;
class SDKConfig;
class WebBridgeHandler;

// What the SDK manager's parts share beyond the configuration, sessions and API client: the
// interfaces the layers above installed, each looked up at its use (nothing installed means the
// feature is not there), the game's host delegate, the manager as the delegate that screens and
// the purchase flow report to, and the runner of a server answer's actions. The manager fills
// it in and outlives the parts that hold it. Main thread.
struct ManagerServices {
    // Runs the actions of a server answer, then calls the completion.
    using RunActions =
        std::function<void(const nlohmann::json& response, std::function<void()> completion)>;

    explicit ManagerServices(const SDKConfig& config) : config(config) {}
    ManagerServices(const ManagerServices&) = delete;
    ManagerServices& operator=(const ManagerServices&) = delete;

    static std::shared_ptr<AlertPresenter> alerts();
    static std::shared_ptr<FeedbackPresenter> feedback();
    static std::shared_ptr<FloatingBallPresenter> floatingBall();
    static std::shared_ptr<PartnerServices> partners();
    static std::shared_ptr<PurchaseFlow> purchaseFlow();
    static std::shared_ptr<ScreenPresenter> screens();
    static std::shared_ptr<WebBridgeHandler> webBridge();
    std::shared_ptr<HostBridgeDelegate> hostDelegate() const { return host.lock(); }

    // One button under the title, or a log line when no alert presenter is installed.
    void showAlert(const std::optional<std::string>& title, const std::string& message) const;
    static void showLoading();
    static void showLoadingWithText(const std::string& text);
    static void hideLoading();
    static void showToast(const std::optional<std::string>& text,
                          FeedbackPresenter::ToastPosition position);
    // The screen of the type with the manager as its delegate, or a log line when no screens
    // are installed.
    void showScreen(ScreenType type, ScreenParameter parameter) const;
    // The URL in the full-screen web page.
    void showWebPage(const std::string& url) const;
    // The URL in the panel's web page.
    void showPanelWebPage(const std::string& url) const;
    // The panel's web page in a window apart from the stack of screens.
    void showPanelWebPageInDetachedWindow(const std::string& url) const;
    // The bind-phone screen with its two values; the second becomes an empty text when absent.
    void showBindPhoneScreen(const nlohmann::json& first,
                             const std::optional<nlohmann::json>& second) const;

    const SDKConfig& config;
    std::weak_ptr<HostBridgeDelegate> host;
    std::weak_ptr<PanelScreenDelegate> screenDelegate;
    std::weak_ptr<PurchaseFlowDelegate> purchaseDelegate;
    RunActions runActions;
    // The manager's push channel.
    PushMessageManager* push = nullptr;
};

// The configured error message: the error's text and its code.
std::string errorMessage(const SDKConfig& config, const platform::Error& error);

}  // namespace sdk
