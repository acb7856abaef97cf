/*
 * Shows two documents side by side in a paged scroll view under a segmented control, with one or
 * two answer buttons below. On load each address gets either a text view or a web view. A tap on a
 * segment and a swipe both end in selectTab, which loads the chosen document unless it is already
 * there. Text comes through the bridge host, web pages through the web view's own request. An
 * answer leaves the screen and then calls the agreement handler.
 */
#include "ui/web/DocumentTabsViewController.h"

#include <chrono>

#include "core/interfaces/WebBridgeHost.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/encoding/Utf8.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewFactory.h"
#include "ui/ImageUtilities.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/web/WebEngineNotice.h"

namespace sdk {
namespace {

using platform::ui::Color;
using platform::ui::Rect;

constexpr double kScreenInset = 10;
constexpr double kTabHeight = 32;
constexpr double kGap = 10;
constexpr std::chrono::seconds kLoadTimeout{15};

// The extension of the address's path (after its last "."), without query or fragment.
std::string pathExtension(const std::string& url) {
    // The query goes first, so its dots do not count: an address ending in /v1.2/terms.txt?x=a.b
    // gives txt. One ending in /v1.2/terms gives nothing, because its last dot lies before the
    // last slash.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? ""
               : path.substr(dot + 1);
}

}  // namespace

DocumentTabsViewController::DocumentTabsViewController() = default;

DocumentTabsViewController::~DocumentTabsViewController() {
    for (Document& document : documents_) {
        if (document.web) {
            // A web view that outlives this screen must not call back into it.
            document.web->webView().setDelegate(nullptr);
        }
    }
}

// makeDocument sets exactly one of the two, so the result is non-null once the page has loaded its
// views.
std::shared_ptr<platform::ui::View> DocumentTabsViewController::Document::view() const {
    if (text) {
        return text;
    }
    return web;
}

// Null for a text document. The caller must pass 0 or 1.
platform::WebView* DocumentTabsViewController::webDocument(int index) const {
    const auto& web = documents_[index].web;
    return web ? &web->webView() : nullptr;
}

void DocumentTabsViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    closeButton().setHidden(true);
    backButton().setHidden(true);
    const UITexts& texts = ThemeFactory::texts();

    tabs_ = std::make_shared<platform::ui::SegmentedControl>(std::vector<std::string>{
        entryText(texts.userAgreementTabTitle), entryText(texts.privacyPolicyTabTitle)});
    tabs_->setCornerRadius(2);
    tabs_->setClipsToBounds(true);
    tabs_->setTitleColor(ThemeFactory::mainColor(), platform::ui::stateNormal);
    tabs_->setTitleColor(ThemeFactory::mainColor(), platform::ui::stateSelected);
    tabs_->addAction(platform::ui::ControlEvent::valueChanged, [this](platform::ui::Control&) {
        const int index = tabs_->selectedSegmentIndex();
        selectTab(index);
        // The target is a multiple of the page width: with pages 300 wide the second one starts at
        // 300. The swipe flag stays unset, so the end of this scroll does not select again.
        pages_->setContentOffset({index * pages_->bounds().width(), 0}, true);
    });
    view()->addSubview(tabs_);

    pages_ = std::make_shared<platform::ui::ScrollView>();
    pages_->setPagingEnabled(true);
    pages_->setBackgroundColor(Color::white());
    pages_->setOnBeginDragging([this](platform::ui::ScrollView&) { swiping_ = true; });
    // Only a swipe selects a tab here: the scroll after a segment change has done it already.
    pages_->setOnEndScrolling([this](platform::ui::ScrollView& pages) {
        if (!swiping_) {
            return;
        }
        swiping_ = false;
        const double width = pages.bounds().width();
        // The second page counts from a full page width on: at a width of 300 an offset of 299
        // gives 0 and 300 gives 1. A width of zero gives the first page and avoids dividing by it.
        const int index = width > 0 && pages.contentOffset().x / width >= 1 ? 1 : 0;
        tabs_->setSelectedSegmentIndex(index);
        selectTab(index);
    });
    view()->addSubview(pages_);
    makeDocument(0, ThemeFactory::firstDocumentURL());
    makeDocument(1, ThemeFactory::secondDocumentURL());

    // The parameter can hold other types, so the type is checked before it is read. Only a bool
    // that is true hides the decline button; anything else shows both.
    const bool agreeOnly = std::holds_alternative<bool>(parameter()) && std::get<bool>(parameter());
    if (!agreeOnly) {
        decline_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.agreementButtonTitle2));
        decline_->setBackgroundImage(
            ImageUtilities::imageWithColor(Color::lightGray().withAlpha(0.5)));
        decline_->onTap([this] { answer(false); });
        view()->addSubview(decline_);
    }
    agree_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.agreementButtonTitle1));
    agree_->onTap([this] { answer(true); });
    view()->addSubview(agree_);
    tabs_->setSelectedSegmentIndex(0);
    // Only the first document is requested now; the second waits until its tab is chosen.
    selectTab(0);
}

void DocumentTabsViewController::makeDocument(int index, const std::optional<std::string>& url) {
    Document& document = documents_[index];
    document.url = entryText(url);
    const std::string extension = pathExtension(document.url);
    const std::string plain = entryText(ThemeFactory::style().plainTextDocumentExtension);
    // The extension need only contain the configured text, so a setting of txt also matches txt2.
    // An empty setting must be ruled out first, because an empty string is found in every
    // extension and would turn both documents into text views.
    if (!plain.empty() && extension.find(plain) != std::string::npos) {
        document.text = std::make_shared<platform::ui::TextView>();
        document.text->setBackgroundColor(Color::white());
        document.text->setTextColor(Color::gray(0.5));
        pages_->addSubview(document.text);
        return;
    }
    document.web = std::make_shared<WebViewHost>(platform::WebViewFactory::shared().make());
    document.web->setBackgroundColor(Color::lightGray());
    document.web->webView().setDelegate(this);
    pages_->addSubview(document.web);
}

void DocumentTabsViewController::viewWillAppear(bool animated) {
    BasePanelViewController::viewWillAppear(animated);
    platform::ui::Window* key = UIManager::shared().keyWindow();
    const Rect screen = platform::ui::Screen::shared().bounds();
    // Without a key window the insets come from the screen's profile.
    const platform::ui::EdgeInsets safe =
        key ? key->safeAreaInsets() : platform::ui::Screen::shared().profile().safeAreaInsets();
    view()->setFrame(screen.inset(safe).insetBy(kScreenInset, kScreenInset));
    const Rect bounds = view()->bounds();
    const double buttonHeight = ThemeFactory::style().buttonHeight;
    tabs_->setFrame({kGap, kGap, bounds.width() - 2 * kGap, kTabHeight});
    const double pagesTop = tabs_->frame().maxY() + kGap;
    // The tabs are placed from the top and the buttons from the bottom, and the pages take what
    // lies between. At a height of 700 with buttons 40 high, the pages start at 52, the buttons at
    // 650, and the pages are 588 high.
    const double buttonsTop = bounds.height() - kGap - buttonHeight;
    pages_->setFrame({0, pagesTop, bounds.width(), buttonsTop - kGap - pagesTop});
    const double width = pages_->bounds().width();
    for (int i = 0; i < 2; ++i) {
        documents_[i].view()->setFrame({i * width, 0, width, pages_->bounds().height()});
        documents_[i].view()->setNeedsLayout();
    }
    pages_->setContentSize({2 * width, pages_->bounds().height()});
    // In a width of 380 two buttons get 175 each, at 10 and 195, with a gap of 10 between them; a
    // single button gets 360.
    const double buttonWidth =
        decline_ ? (bounds.width() - 3 * kGap) / 2 : bounds.width() - 2 * kGap;
    if (decline_) {
        decline_->setFrame({kGap, buttonsTop, buttonWidth, buttonHeight});
    }
    agree_->setFrame({bounds.width() - kGap - buttonWidth, buttonsTop, buttonWidth, buttonHeight});
}

void DocumentTabsViewController::selectTab(int index) {
    // Any other index is ignored, which keeps load within the two documents.
    if (index == 0 || index == 1) {
        load(index);
    }
}

void DocumentTabsViewController::load(int index) {
    Document& document = documents_[index];
    if (document.url.empty()) {
        return;
    }
    if (document.text) {
        const auto host = WebBridgeHost::installed();
        // Any text already shown counts as loaded, a failure message included, so choosing the tab
        // again does not fetch once more. The flag keeps a second fetch from starting while one is
        // under way.
        if (!document.text->text().empty() || document.fetching || !host) {
            return;
        }
        // Set before the request, so that the callback's reset comes last even if the outcome
        // arrives at once.
        document.fetching = true;
        LoadingHUD::showInView(document.text);
        host->fetchDocument(
            document.url,
            guard_.guard([this, index](std::variant<std::string, platform::Error> outcome) {
                Document& done = documents_[index];
                done.fetching = false;
                LoadingHUD::hideInView(done.text);
                const UITexts& texts = ThemeFactory::texts();
                const auto* bytes = std::get_if<std::string>(&outcome);
                // An empty answer counts as a failure just as an error does. Bytes that are not
                // valid UTF-8 get a message of their own and do not reach the text view.
                if (!bytes || bytes->empty()) {
                    done.text->setText(entryText(texts.documentLoadFailedText));
                } else if (!Utf8::isValid(*bytes)) {
                    done.text->setText(entryText(texts.documentDecodeFailedText));
                } else {
                    done.text->setText(*bytes);
                }
            }));
        return;
    }
    platform::WebView& web = document.web->webView();
    // A progress of 1 with no load running means the page is in place, so it is kept as it is;
    // otherwise a request is made below.
    if (!web.isLoading() && web.estimatedProgress() == 1) {
        LoadingHUD::hideInView(document.web);
        return;
    }
    LoadingHUD::showInView(document.web);
    // The address as the configuration gives it: escaping it again would break its escapes.
    platform::LoadRequest request;
    request.url = document.url;
    request.ignoreCache = true;
    request.timeout = kLoadTimeout;
    web.load(request);
}

void DocumentTabsViewController::didFinishLoading(platform::WebView& view) {
    for (const Document& document : documents_) {
        // Both web views share this delegate, so the document is found by comparing addresses; a
        // text document is skipped.
        if (document.web && &document.web->webView() == &view) {
            LoadingHUD::hideInView(document.web);
        }
    }
}

void DocumentTabsViewController::didFailLoading(platform::WebView& view,
                                                const platform::LoadFailure& failure) {
    // A failed load must take the loading indicator down too, so it first follows the same path as
    // a finished one.
    didFinishLoading(view);
    WebEngineNotice::showIfUnavailable(failure);
}

void DocumentTabsViewController::answer(bool agreed) {
    // Taken first: going back may release this screen.
    const AgreementHandler handler = agreementHandler_;
    // From here on only the local copy and the argument are used, so the handler can still be
    // called if this object is gone.
    backButtonTapped();
    if (handler) {
        handler(agreed);
    }
}

}  // namespace sdk
