#include "ui/web/WebPageViewController.h"

#include <algorithm>
#include <limits>

#include "foundation/config/ConfigEntry.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {
namespace {

// The options of a page given by its address alone.
nlohmann::json optionsForURL(const std::string& url) {
    const UIStyleConfig& style = ThemeFactory::style();
    const double unlimited = std::numeric_limits<float>::max();
    return {{entryText(style.webPageSizeKey),
             {{entryText(style.webPageWidthKey), unlimited},
              {entryText(style.webPageHeightKey), unlimited}}},
            {entryText(style.webPageURLKey), url},
            {entryText(style.webPageShowsCloseButtonKey), false},
            {entryText(style.webPageCloseOnTouchKey), false}};
}

double side(const nlohmann::json& size, const std::optional<std::string>& key) {
    const auto it = size.find(entryText(key));
    return it != size.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

platform::ui::Size WebPageViewController::pageSize(const nlohmann::json& options,
                                                   platform::ui::Size screen) {
    const UIStyleConfig& style = ThemeFactory::style();
    const auto entry =
        options.is_object() ? options.find(entryText(style.webPageSizeKey)) : options.end();
    // A size that is not a dictionary counts as absent.
    const nlohmann::json size = options.is_object() && entry != options.end() && entry->is_object()
                                    ? *entry
                                    : nlohmann::json();
    const double w = size.is_object() ? side(size, style.webPageWidthKey) : 0;
    const double h = size.is_object() ? side(size, style.webPageHeightKey) : 0;
    return {w == 0 ? screen.width : std::min(w, screen.width),
            h == 0 ? screen.height : std::min(h, screen.height)};
}

bool WebPageViewController::option(const std::optional<std::string>& key) const {
    const auto it = options_.find(entryText(key));
    return it != options_.end() && it->is_boolean() && it->get<bool>();
}

void WebPageViewController::viewDidLoad() {
    const ScreenParameter& given = parameter();
    if (const auto* url = std::get_if<std::string>(&given);
        url && ThemeFactory::isURLString(*url)) {
        options_ = optionsForURL(*url);
    } else if (const auto* json = std::get_if<nlohmann::json>(&given); json && json->is_object()) {
        options_ = *json;
    }
    WebViewController::viewDidLoad();
    const bool transparent = option(ThemeFactory::style().webPageBackgroundKey);
    view()->setBackgroundColor(platform::ui::Color::rgba(0, 0, 0, transparent ? 0 : 1));
    view()->setCornerRadius(0);
    if (auto url = platform::textAt(options_, entryText(ThemeFactory::style().webPageURLKey))) {
        setUrlString(*url);
    }
}

void WebPageViewController::viewWillAppear(bool animated) {
    WebViewController::viewWillAppear(animated);
    const platform::ui::Size screen = platform::ui::Screen::shared().bounds().size;
    const platform::ui::Size size = pageSize(options_, screen);
    platform::ui::View* holder = view()->superview();
    if (!holder && navigationController()) {
        holder = navigationController()->view().get();
    }
    const platform::ui::Rect area = holder ? holder->bounds() : platform::ui::Rect{{}, screen};
    view()->setFrame(
        {area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height});
    platform::ui::Rect content{{}, size};
    if (size == screen) {
        platform::ui::Window* key = UIManager::shared().keyWindow();
        content = content.inset(key ? key->safeAreaInsets()
                                    : platform::ui::Screen::shared().profile().safeAreaInsets());
    }
    webViewHost()->setFrame(content);
    // The web view follows its place in the window at the next layout pass.
    webViewHost()->setNeedsLayout();
}

void WebPageViewController::viewDidAppear(bool animated) {
    WebViewController::viewDidAppear(animated);
    if (option(ThemeFactory::style().webPageShowsCloseButtonKey)) {
        showCloseButton();
    }
}

void WebPageViewController::didFailLoading(platform::WebView& view,
                                           const platform::LoadFailure& failure) {
    WebViewController::didFailLoading(view, failure);
    // A page that cannot load can still be closed.
    if (failure.provisional) {
        showCloseButton();
    }
}

void WebPageViewController::showCloseButton() {
    closeButton().setHidden(false);
    view()->bringSubviewToFront(&closeButton());
}

void WebPageViewController::touchesBegan(const platform::ui::Touch& touch) {
    WebViewController::touchesBegan(touch);
    if (option(ThemeFactory::style().webPageCloseOnTouchKey)) {
        closeButtonTapped();
    }
}

void WebPageViewController::touchOutsidePanel(const platform::ui::Touch& touch) {
    WebViewController::touchOutsidePanel(touch);
    if (option(ThemeFactory::style().webPageCloseOnTouchKey)) {
        closeButtonTapped();
    }
}

}  // namespace sdk
