#include "payments/chooser/PayMethodViewController.h"

#include <algorithm>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "payments/chooser/PayChannelCell.h"
#include "platform/ui/Screen.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {
namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

constexpr double kHeaderHeight = 64;
constexpr double kHeaderRowHeight = 30;
constexpr double kHeaderRowTops[] = {5, 35};
constexpr double kTableTopInset = 10;

}  // namespace

void PayMethodViewController::registerScreen() {
    ScreenRouter::registerScreen(ScreenType::payMethod,
                                 [] { return std::make_shared<PayMethodViewController>(); });
}

void PayMethodViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    if (const auto* json = std::get_if<nlohmann::json>(&parameter())) {
        order_ = modelFromJson<PayOrder>(*json).value_or(PayOrder{});
    }
    const auto& style = ThemeFactory::style();
    const auto& panel = view();
    closeButton().setHidden(false);
    backButton().setHidden(true);
    panel->setClipsToBounds(true);
    panel->setCornerRadius(style.panelCornerRadius);

    title_ = ThemeFactory::labelWithText(entryText(ThemeFactory::texts().payMethodTitle));
    title_->setTextColor(ThemeFactory::mainColor());
    title_->setFont(Font::system(style.lineSpacing));
    title_->setTextAlignment(platform::ui::TextAlignment::center);
    panel->addSubview(title_);

    payButton_ = ThemeFactory::primaryButtonWithTitle("");
    payButton_->setAccessibilityId("payButton");
    setPayTitle(order_.price ? order_.price : order_.amount);
    payButton_->onTap([this] { payButtonTapped(); });
    panel->addSubview(payButton_);

    table_ = std::make_shared<platform::ui::TableView>();
    table_->setSeparatorVisible(false);
    table_->setRowHeight(style.payChannelRowHeight);
    table_->setDataSource({nullptr, [this](int) { return int(order_.channels.size()); },
                           [this](platform::ui::TableView& table, platform::ui::IndexPath path) {
                               auto reused =
                                   table.dequeueReusableCell(PayChannelCell::kReuseIdentifier);
                               auto cell = std::dynamic_pointer_cast<PayChannelCell>(reused);
                               if (!cell) {
                                   cell = std::make_shared<PayChannelCell>();
                               }
                               cell->setChannel(order_.channels[std::size_t(path.row)]);
                               cell->setChosen(path.row == selectedIndex_);
                               return std::static_pointer_cast<platform::ui::TableViewCell>(cell);
                           },
                           nullptr, nullptr});
    table_->setDelegate({nullptr, [this](platform::ui::IndexPath path) { selectRow(path.row); }});
    panel->addSubview(table_);
    layoutPanel();
    table_->reloadData();
    if (!order_.channels.empty()) {
        selectRow(0);
    }
}

void PayMethodViewController::viewWillAppear(bool animated) {
    BasePanelViewController::viewWillAppear(animated);
    const auto& style = ThemeFactory::style();
    const Rect screen = platform::ui::Screen::shared().bounds();
    const bool portrait = screen.size.height >= screen.size.width;
    const double inset = style.itemSpacing;
    const Rect frame = portrait ? Rect{inset, screen.midY() - style.payPanelSize / 2,
                                       screen.size.width - 2 * inset, style.payPanelSize}
                                : Rect{screen.midX() - style.payPanelSize / 2, inset,
                                       style.payPanelSize, screen.size.height - 2 * inset};
    if (auto* holder = view()->superview()) {
        view()->setFrame(holder->convertRectFrom(frame, nullptr));
    } else {
        view()->setFrame(frame);
    }
    layoutPanel();
}

void PayMethodViewController::layoutPanel() {
    const auto& style = ThemeFactory::style();
    const double width = view()->size().width;
    const double spacing = style.itemSpacing;
    const double side = style.navigationButtonSize;
    closeButton().setFrame({width - spacing - side, spacing, side, side});
    const Rect close = closeButton().frame();
    title_->setFrame(
        {0, close.midY() - style.secondaryButtonHeight / 2, width, style.secondaryButtonHeight});
    payButton_->setFrame(
        {0, view()->size().height - style.bottomBarHeight, width, style.bottomBarHeight});
    double top = title_->frame().maxY() + style.logViewerTapCount;
    if (header_) {
        header_->setFrame({0, top, width, kHeaderHeight});
        top += kHeaderHeight;
    }
    top += kTableTopInset;
    table_->setFrame({0, top, width, std::max(0.0, payButton_->frame().origin.y - top)});
}

void PayMethodViewController::setPayTitle(const std::optional<std::string>& price) {
    const std::string title = entryText(ThemeFactory::texts().payButtonTitle) + " %@";
    payButton_->setTitle(ConfigFormat::format(title, {entryText(price)}));
}

void PayMethodViewController::selectRow(int row) {
    if (row < 0 || std::size_t(row) >= order_.channels.size()) {
        return;
    }
    if (auto* previous = dynamic_cast<PayChannelCell*>(table_->cellForRow({0, selectedIndex_}))) {
        previous->setChosen(false);
    }
    selectedIndex_ = row;
    if (auto* cell = dynamic_cast<PayChannelCell*>(table_->cellForRow({0, row}))) {
        cell->setChosen(true);
    }
    const PayChannel& channel = order_.channels[std::size_t(row)];
    if (header_) {
        header_->removeFromSuperview();
        header_.reset();
    }
    if (channel.showsHeader) {
        header_ = headerViewForChannel(&channel, view()->size().width);
        view()->addSubview(header_);
    }
    layoutPanel();
    setPayTitle(channel.price);
}

std::shared_ptr<platform::ui::View> PayMethodViewController::headerViewForChannel(
    const PayChannel* channel, double width) {
    if (!channel) {
        return std::make_shared<platform::ui::View>(Rect{});
    }
    auto header = std::make_shared<platform::ui::View>(Rect{0, 0, width, kHeaderHeight});
    const auto& texts = ThemeFactory::texts();
    const std::optional<std::string>* titles[] = {&texts.payHeaderTitle1, &texts.payHeaderTitle2};
    const std::optional<std::string>* values[] = {&channel->detailText, &channel->noteText};
    const double inset = ThemeFactory::style().itemSpacing;
    for (int row = 0; row < 2; ++row) {
        auto title =
            ThemeFactory::labelWithText(ConfigFormat::format("%@:", {entryText(*titles[row])}));
        title->setTextColor(Color::gray(0.33));
        title->setFrame({inset, kHeaderRowTops[row], width / 2 - inset, kHeaderRowHeight});
        auto value = ThemeFactory::labelWithText(entryText(*values[row]));
        value->setTextColor(Color::rgba(1.0, 0.5, 0.0));
        value->setTextAlignment(platform::ui::TextAlignment::right);
        value->setFrame({width / 2, kHeaderRowTops[row], width / 2 - inset, kHeaderRowHeight});
        header->addSubview(title);
        header->addSubview(value);
    }
    return header;
}

void PayMethodViewController::payButtonTapped() {
    if (std::size_t(selectedIndex_) >= order_.channels.size()) {
        return;
    }
    const PayChannel channel = order_.channels[std::size_t(selectedIndex_)];
    auto delegate = delegateFor(PanelScreenDelegate::Operation::payWithChannel);
    UIManager::shared().closeTopWindow();
    if (delegate) {
        delegate->payWithChannel(channel);
    }
}

void PayMethodViewController::closeButtonTapped() {
    auto delegate = delegateFor(PanelScreenDelegate::Operation::cancelPayment);
    BasePanelViewController::closeButtonTapped();
    if (delegate) {
        delegate->cancelPayment();
    }
}

}  // namespace sdk
