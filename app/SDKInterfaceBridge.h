#pragma once

#include <memory>

#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/ScreenPresenter.h"

namespace sdk {

class Toast;

// The SDK core's alerts, screens, toasts and loading HUD, shown by the SDK's UI layer.
// install() puts one bridge into every slot for the rest of the process. Main thread.
class SDKInterfaceBridge : public AlertPresenter, public ScreenPresenter, public FeedbackPresenter {
  public:
    static void install();

    void showAlert(const std::string& title, const std::string& message) override;
    void showAlert(const std::string& title, const std::string& message,
                   std::vector<std::string> buttonTitles,
                   AlertPresenter::Completion completion) override;

    void showScreen(ScreenType type, ScreenParameter parameter,
                    std::weak_ptr<PanelScreenDelegate> delegate) override;
    void showScreenInDetachedWindow(ScreenType type, ScreenParameter parameter,
                                    std::weak_ptr<PanelScreenDelegate> delegate) override;
    void closeTopScreen() override;
    void closeAllScreens() override;
    void closeAllWindows(std::function<void()> completion) override;

    void showToast(const std::string& message, ToastPosition position) override;
    void showLoading() override;
    void showLoadingWithText(const std::string& text) override;
    void hideLoading() override;
    void showStatusMessage(const std::string& message) override;
    void hideStatusMessage() override;
    void showLoadingInAppWindow() override;
    void hideLoadingInAppWindow() override;

  private:
    std::shared_ptr<Toast> statusMessage_;
};

}  // namespace sdk
