#include "ui/LoadingHUD.h"

#include <algorithm>

#include "foundation/config/ConfigEntry.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

std::shared_ptr<LoadingHUD>& sharedHUD() {
    static std::shared_ptr<LoadingHUD> hud;
    return hud;
}

const platform::ui::Font kTextFont = platform::ui::Font::system(14);

Rect centredIn(const Rect& area, platform::ui::Size size) {
    return {area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height};
}

}  // namespace

void LoadingHUD::show() {
    showWithText(entryText(ThemeFactory::texts().loadingText));
}

void LoadingHUD::showWithText(const std::string& text) {
    platform::MainLoop::shared().post([text] {
        platform::ui::Window* key = UIManager::shared().keyWindow();
        auto& hud = sharedHUD();
        if (!hud) {
            hud = std::make_shared<LoadingHUD>(
                Rect{{}, platform::ui::Screen::shared().bounds().size});
            if (key) {
                hud->setFrame(centredIn(key->bounds(), hud->size()));
            }
        }
        if (!hud->superview() && key) {
            key->addSubview(hud);
        }
        hud->setText(text);
        hud->startAnimating();
    });
}

void LoadingHUD::hide() {
    platform::MainLoop::shared().post([] {
        auto& hud = sharedHUD();
        if (!hud) {
            return;
        }
        hud->stopAnimating();
        hud->removeFromSuperview();
        hud.reset();
    });
}

void LoadingHUD::showInView(std::shared_ptr<platform::ui::View> host) {
    showInView(std::move(host), entryText(ThemeFactory::texts().loadingText));
}

void LoadingHUD::showInView(std::shared_ptr<platform::ui::View> host, const std::string& text) {
    if (!host) {
        return;
    }
    platform::MainLoop::shared().post([host, text] {
        auto hud = std::make_shared<LoadingHUD>(centredIn(host->bounds(), host->size()));
        hud->setText(text);
        hud->startAnimating();
        host->addSubview(hud);
    });
}

void LoadingHUD::hideInView(std::shared_ptr<platform::ui::View> host) {
    if (!host) {
        return;
    }
    platform::MainLoop::shared().post([host] {
        const auto subviews = host->subviews();
        for (const auto& subview : subviews) {
            if (auto* hud = dynamic_cast<LoadingHUD*>(subview.get())) {
                hud->stopAnimating();
                hud->removeFromSuperview();
            }
        }
    });
}

LoadingHUD* LoadingHUD::current() {
    return sharedHUD().get();
}

LoadingHUD::LoadingHUD(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::clear());
    setHidden(true);

    boxWidth_ = ThemeFactory::style().loadingBoxSize;
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(Color::black().withAlpha(0.5));
    box_->setCornerRadius(2.0);
    box_->setClipsToBounds(true);
    addSubview(box_);

    indicator_ = std::make_shared<platform::ui::ActivityIndicator>(
        platform::ui::ActivityIndicatorStyle::large);
    indicator_->setColor(ThemeFactory::mainColor());
    box_->addSubview(indicator_);

    label_ = std::make_shared<platform::ui::Label>();
    label_->setTextColor(Color::white());
    label_->setFont(kTextFont);
    label_->setTextAlignment(platform::ui::TextAlignment::center);
    label_->setNumberOfLines(0);
    box_->addSubview(label_);
    setText(entryText(ThemeFactory::texts().loadingText));
}

void LoadingHUD::startAnimating() {
    setHidden(false);
    indicator_->startAnimating();
}

void LoadingHUD::stopAnimating() {
    indicator_->stopAnimating();
    setHidden(true);
}

void LoadingHUD::setText(const std::string& text) {
    label_->setText(text);
    platform::ui::TextStyle measure;
    measure.font = kTextFont;
    const double textWidth = platform::ui::TextLayout(text, measure, 0).size().width;
    platform::ui::Window* key = UIManager::shared().keyWindow();
    const double limit =
        key ? key->bounds().width() : platform::ui::Screen::shared().bounds().width();
    boxWidth_ = std::min(std::max(textWidth + textPadding, minimumBoxWidth), limit);
    setNeedsLayout();
    layoutIfNeeded();
}

void LoadingHUD::layoutSubviews() {
    View::layoutSubviews();
    const UIStyleConfig& style = ThemeFactory::style();
    const double boxHeight = style.loadingBoxSize;
    box_->setFrame(centredIn(bounds(), {boxWidth_, boxHeight}));

    const platform::ui::Size spinner = indicator_->sizeThatFits({});
    indicator_->setFrame(
        {(boxWidth_ - spinner.width) / 2, style.panelSideMargin, spinner.width, spinner.height});
    const double labelTop = indicator_->frame().maxY() + style.panelSideMargin;
    const double labelWidth = std::max(0.0, boxWidth_ - 2 * style.itemSpacing);
    const double labelHeight = label_->sizeThatFits({labelWidth, 0}).height;
    label_->setFrame({style.itemSpacing, labelTop, labelWidth, labelHeight});
}

}  // namespace sdk
