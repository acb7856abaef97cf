/*
 * Wraps a text field in a padded bar and passes its events on. The constructor styles the field,
 * puts the magnifier at its left and connects its edit and return events to the two callbacks. The
 * text lives in the field alone, and layoutSubviews fits the field to the bar.
 */
#include "platform/ui/SearchBar.h"

#include <cairo.h>

#include <numbers>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {

// Built on the first call and shared by every bar after that.
std::shared_ptr<Image> magnifier() {
    static auto image = Image::drawn({14, 14}, 3, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.56, 0.56, 0.58);
        cairo_set_line_width(cr, 1.6);
        cairo_arc(cr, 5.8, 5.8, 4.6, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Starts on the ring's stroke, whose lower right point is near (9.05, 9.05), so handle and
        // ring join.
        cairo_move_to(cr, 9.3, 9.3);
        cairo_line_to(cr, 13, 13);
        cairo_stroke(cr);
    });
    return image;
}

}  // namespace

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, 56}) {}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::gray(0.93));
    field_ = std::make_shared<TextField>();
    field_->setBackgroundColor(Color::white());
    field_->setCornerRadius(10);
    field_->setFont(Font::system(15));
    field_->setClearButtonMode(ViewMode::whileEditing);
    auto icon = std::make_shared<ImageView>(magnifier());
    // The holder gives the icon its margins: 9 points on the left, 7 on the right, 3 above and
    // below.
    auto holder = std::make_shared<View>(Rect{0, 0, 30, 20});
    icon->setFrame({9, 3, 14, 14});
    holder->addSubview(icon);
    field_->setLeftView(holder, ViewMode::always);
    field_->addAction(ControlEvent::editingChanged, [this](Control&) {
        // Looked up when the event arrives, so the callback may be set or replaced after
        // construction.
        if (textDidChange_) {
            textDidChange_(*this, field_->text());
        }
    });
    field_->addAction(ControlEvent::editingDidEndOnExit, [this](Control&) {
        if (searchClicked_) {
            searchClicked_(*this);
        }
    });
    addSubview(field_);
}

SearchBar::~SearchBar() = default;

const std::string& SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(const std::string& text) {
    field_->setText(text);
}

void SearchBar::setPlaceholder(const std::string& placeholder) {
    field_->setPlaceholder(placeholder);
}

void SearchBar::layoutSubviews() {
    Rect b = bounds();
    // A bar 56 high gets a field of 36 at y 10; one 40 high gets 32 at y 4.
    double h = std::min(36.0, b.height() - 8);
    field_->setFrame({8, (b.height() - h) / 2, std::max(0.0, b.width() - 16), h});
    View::layoutSubviews();
}

}  // namespace platform::ui
