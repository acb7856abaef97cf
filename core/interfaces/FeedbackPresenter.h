#pragma once

#include <string>

#include "core/interfaces/InstalledInterface.h"

namespace sdk {

// Toasts and the loading HUD; the UI layer installs it. Main thread.
class FeedbackPresenter : public InstalledInterface<FeedbackPresenter> {
  public:
    enum class ToastPosition { top, center, bottom };

    virtual ~FeedbackPresenter() = default;

    virtual void showToast(const std::string& message, ToastPosition position) = 0;
    // The process-wide HUD over the key window.
    virtual void showLoading() = 0;
    // The same HUD with the text instead of the loading text.
    virtual void showLoadingWithText(const std::string& text) = 0;
    virtual void hideLoading() = 0;
    // A message at the top of the key window that lets touches through and stays until hidden;
    // a new one replaces the one shown.
    virtual void showStatusMessage(const std::string& message) = 0;
    virtual void hideStatusMessage() = 0;
    // A HUD inside the game's own window.
    virtual void showLoadingInAppWindow() = 0;
    virtual void hideLoadingInAppWindow() = 0;
};

}  // namespace sdk
