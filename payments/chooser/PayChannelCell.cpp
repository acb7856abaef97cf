#include "payments/chooser/PayChannelCell.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "payments/chooser/TagText.h"
#include "ui/ImageUtilities.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using platform::ui::Color;
using platform::ui::Font;

constexpr double kHighlightFontSize = 14;

}  // namespace

PayChannelCell::PayChannelCell()
    : TableViewCell(platform::ui::CellStyle::basic, kReuseIdentifier),
      icon_(std::make_shared<platform::ui::ImageView>()),
      name_(std::make_shared<platform::ui::Label>()),
      tag_(std::make_shared<platform::ui::Label>()),
      mark_(std::make_shared<platform::ui::Button>()) {
    const auto& style = ThemeFactory::style();
    setClipsToBounds(true);
    setCornerRadius(style.panelCornerRadius);
    icon_->setTintColor(ThemeFactory::mainColor());
    icon_->setCornerRadius(style.secondaryButtonHeight);
    name_->setFont(Font::boldSystem(style.cellTitleFontSize));
    name_->setTextColor(Color::gray(0.33));
    tag_->setFont(Font::boldSystem(style.titleFontSize));
    tag_->setTextColor(Color::gray(0.33));
    mark_->setUserInteractionEnabled(false);
    mark_->setBackgroundImage(ImageUtilities::sdkImageNamed(style.channelCellBackgroundImageName));
    // The selected mark is drawn in the main colour.
    mark_->setBackgroundImage(
        ImageUtilities::tintedImage(ImageUtilities::sdkImageNamed(style.channelSelectedImageName),
                                    ThemeFactory::mainColor()),
        platform::ui::stateSelected);
    for (const auto& view : {std::static_pointer_cast<platform::ui::View>(icon_),
                             std::static_pointer_cast<platform::ui::View>(name_),
                             std::static_pointer_cast<platform::ui::View>(tag_),
                             std::static_pointer_cast<platform::ui::View>(mark_)}) {
        contentView().addSubview(view);
    }
}

void PayChannelCell::setChannel(const PayChannel& channel) {
    const auto& style = ThemeFactory::style();
    setAccessibilityId(entryText(channel.type));
    showIcon(entryText(channel.iconURL));
    name_->setText(entryText(channel.name));
    const std::string tagText = entryText(channel.tagText);
    tag_->setHidden(isEmptyText(tagText));
    const TagText tag = TagText::parse(tagText, entryText(style.tagHighlightStartMarker),
                                       entryText(style.tagHighlightEndMarker));
    platform::ui::AttributedString text;
    if (tag.highlight) {
        text.append(tag.text, {Font::boldSystem(style.titleFontSize), Color::gray(0.33)});
        text.addAttributes(tag.highlight->start, tag.highlight->length,
                           {Font::boldSystem(kHighlightFontSize), ThemeFactory::mainColor()});
    } else {
        text.append(tag.text, {Font::system(style.titleFontSize), Color::gray(0.67)});
    }
    tag_->setAttributedText(std::move(text));
    setNeedsLayout();
}

void PayChannelCell::showIcon(const std::string& url) {
    iconURL_ = url;
    const auto placeholder =
        ImageUtilities::sdkImageNamed(ThemeFactory::style().payChannelIconPlaceholderImageName);
    icon_->setImage(placeholder ? placeholder->withTemplateRendering() : nullptr);
    if (!ThemeFactory::isURLString(url)) {
        return;
    }
    std::weak_ptr<platform::ui::View> weakCell = weak_from_this();
    ThemeFactory::dataSource().loadImage(
        url, [weakCell, url](std::shared_ptr<const platform::ui::Image> image) {
            auto cell = std::static_pointer_cast<PayChannelCell>(weakCell.lock());
            if (cell && image && cell->iconURL_ == url) {
                cell->icon_->setImage(std::move(image));
            }
        });
}

void PayChannelCell::setChosen(bool chosen) {
    mark_->setSelected(chosen);
    setBorder(chosen ? 1 : 0, ThemeFactory::mainColor());
}

void PayChannelCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto& style = ThemeFactory::style();
    const auto bounds = contentView().bounds();
    const double iconSide = style.accountRowHeight;
    icon_->setFrame({style.itemSpacing, (bounds.size.height - iconSide) / 2, iconSide, iconSide});
    const double mark = style.channelIconSize;
    mark_->setFrame(
        {bounds.size.width - style.elementGap - mark, (bounds.size.height - mark) / 2, mark, mark});
    const double textLeft = style.itemSpacing + iconSide + style.elementGap;
    const double textWidth = mark_->frame().origin.x - textLeft - style.elementGap;
    const double lineHeight = style.cellTitleFontSize + 4;
    if (tag_->isHidden()) {
        name_->setFrame({textLeft, (bounds.size.height - lineHeight) / 2, textWidth, lineHeight});
        return;
    }
    const double nameTop = icon_->frame().origin.y + style.logViewerTapCount;
    name_->setFrame({textLeft, nameTop, textWidth, lineHeight});
    tag_->setFrame(
        {textLeft, nameTop + lineHeight + style.labelSpacing, textWidth, style.titleFontSize + 4});
}

}  // namespace sdk
