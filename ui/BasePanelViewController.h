#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/ScreenType.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "ui/SDKBaseViewController.h"

namespace sdk {

// The frame every SDK screen shares: a panel of the configured size in the middle of its
// window, a back button at its top left and a close button at its top right, lifted out of the
// keyboard's way, ending editing on a tap elsewhere. Its delegate does the screen's work.
class BasePanelViewController : public SDKBaseViewController {
  public:
    BasePanelViewController();
    ~BasePanelViewController() override;

    const std::weak_ptr<PanelScreenDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<PanelScreenDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The screen's input; what it holds depends on the screen.
    const ScreenParameter& parameter() const { return parameter_; }
    void setParameter(ScreenParameter parameter) { parameter_ = std::move(parameter); }

    // Made on first use.
    platform::ui::Button& backButton();
    platform::ui::Button& closeButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Back pops this screen, or on the root screen closes the window like the close button.
    virtual void backButtonTapped();
    // Closes this screen's window, and forgets a login that has not finished.
    virtual void closeButtonTapped();
    // A touch that began on the dimmed area around the panel.
    virtual void touchOutsidePanel(const platform::ui::Touch& touch);
    void touchesBegan(const platform::ui::Touch& touch) override;

  protected:
    // The delegate when it is alive and offers the operation.
    std::shared_ptr<PanelScreenDelegate> delegateFor(
        PanelScreenDelegate::Operation operation) const;

  private:
    void keyboardWillShow(const nlohmann::json& info);
    void keyboardWillHide(const nlohmann::json& info);
    void endEditing();

    std::weak_ptr<PanelScreenDelegate> delegate_;
    ScreenParameter parameter_;
    std::shared_ptr<platform::ui::Button> backButton_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    platform::ObserverToken keyboardShowToken_;
    platform::ObserverToken keyboardHideToken_;
};

}  // namespace sdk
