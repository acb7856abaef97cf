#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextView.h"
#include "platform/web/WebViewDelegate.h"
#include "ui/BasePanelViewController.h"
#include "ui/web/WebViewHost.h"

namespace sdk {

// The user agreement and the privacy policy side by side in two tabs, with agree and decline
// buttons. A plain-text document (by its address's extension) is fetched once and shown as text;
// any other is a web page, loaded again only while it has not finished. The parameter true hides
// the decline button.
class DocumentTabsViewController : public BasePanelViewController,
                                   public platform::WebViewDelegate {
  public:
    using AgreementHandler = std::function<void(bool agreed)>;

    DocumentTabsViewController();
    ~DocumentTabsViewController() override;

    void setAgreementHandler(AgreementHandler handler) { agreementHandler_ = std::move(handler); }
    platform::ui::SegmentedControl& tabControl() const { return *tabs_; }
    platform::ui::ScrollView& pagesView() const { return *pages_; }
    // The text view of a plain-text document, null for a web page.
    platform::ui::TextView* textDocument(int index) const { return documents_[index].text.get(); }
    platform::WebView* webDocument(int index) const;
    platform::ui::Button* declineButton() const { return decline_.get(); }
    platform::ui::Button& agreeButton() const { return *agree_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void selectTab(int index);

    void didFinishLoading(platform::WebView& view) override;
    void didFailLoading(platform::WebView& view, const platform::LoadFailure& failure) override;

  private:
    struct Document {
        std::string url;
        std::shared_ptr<platform::ui::TextView> text;
        std::shared_ptr<WebViewHost> web;
        bool fetching = false;
        std::shared_ptr<platform::ui::View> view() const;
    };

    void makeDocument(int index, const std::optional<std::string>& url);
    void load(int index);
    void answer(bool agreed);

    AgreementHandler agreementHandler_;
    std::shared_ptr<platform::ui::SegmentedControl> tabs_;
    std::shared_ptr<platform::ui::ScrollView> pages_;
    std::array<Document, 2> documents_;
    std::shared_ptr<platform::ui::Button> decline_;
    std::shared_ptr<platform::ui::Button> agree_;
    bool swiping_ = false;
    platform::LifetimeGuard guard_;
};

}  // namespace sdk
