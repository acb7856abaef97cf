#pragma once

#include <nlohmann/json.hpp>

#include "platform/ui/Geometry.h"
#include "ui/web/WebViewController.h"

namespace sdk {

// A web page of a chosen size in the middle of the screen, on a black or transparent backdrop.
// Its parameter is a URL string or a dictionary of options under the style's web-page keys
// (size, URL, close button, close on touch, transparent backdrop).
class WebPageViewController : public WebViewController {
  public:
    // The page's size on a screen of that size: a side of 0 (or absent) is the screen's side,
    // any other is capped by it.
    static platform::ui::Size pageSize(const nlohmann::json& options, platform::ui::Size screen);

    const nlohmann::json& options() const { return options_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didFailLoading(platform::WebView& view, const platform::LoadFailure& failure) override;
    void touchesBegan(const platform::ui::Touch& touch) override;
    void touchOutsidePanel(const platform::ui::Touch& touch) override;

  private:
    bool option(const std::optional<std::string>& key) const;
    void showCloseButton();

    nlohmann::json options_ = nlohmann::json::object();
};

}  // namespace sdk
