/*
 * Shows long text through a single Label that is made as tall as its text needs and scrolled.
 * Setters that can change that height only request a layout; layoutSubviews then measures the
 * label, places it and derives the content size.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Label.h"

namespace platform::ui {

TextView::TextView() : TextView(Rect{}) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    label_ = std::make_shared<Label>();
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(LineBreakMode::wordWrap);
    label_->setFont(Font::system(12));
    addSubview(label_);
}

TextView::~TextView() = default;

const std::string& TextView::text() const {
    return label_->text();
}

void TextView::setText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

void TextView::setFont(const Font& font) {
    label_->setFont(font);
    setNeedsLayout();
}

void TextView::setTextColor(const Color& color) {
    // A colour does not affect measurements, so no layout is requested.
    label_->setTextColor(color);
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    inset_ = insets;
    setNeedsLayout();
}

void TextView::layoutSubviews() {
    // Insets wider than the view would otherwise give a negative width.
    double width = std::max(0.0, bounds().width() - inset_.left - inset_.right);
    Size fit = label_->sizeThatFits({width, 0});
    label_->setFrame({inset_.left, inset_.top, width, fit.height});
    setContentSize({bounds().width(), fit.height + inset_.top + inset_.bottom});
    // Runs last so that the base class works with the new content size.
    ScrollView::layoutSubviews();
}

}  // namespace platform::ui
