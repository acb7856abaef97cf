#pragma once

#include <memory>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/ImageView.h"
#include "ui/web/WebViewController.h"

namespace sdk {

// The web portal's panel: a page that slides in from the screen's left edge (landscape) or bottom
// edge (portrait) with a white strip and a side picture on its open side. The floating ball hides
// while it is shown; a touch outside the page slides it away and closes it. Its parameter is the
// page's URL string.
class FullScreenWebViewController : public WebViewController {
  public:
    // The panel's size on the screen of that device; `length` is the page's side across it.
    static platform::ui::Size panelSize(const platform::ui::DeviceProfile& device, double length,
                                        bool hasNotch);

    platform::ui::View& stripView() const { return *strip_; }
    platform::ui::ImageView& sideImageView() const { return *sideImage_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const platform::ui::Touch& touch) override;
    void touchOutsidePanel(const platform::ui::Touch& touch) override;

  private:
    void slideAwayAndClose();

    std::shared_ptr<platform::ui::View> strip_;
    std::shared_ptr<platform::ui::ImageView> sideImage_;
    bool closing_ = false;
};

}  // namespace sdk
