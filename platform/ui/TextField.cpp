#include "platform/ui/TextField.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

namespace {

constexpr double clearButtonSize = 19;
constexpr double sidePadding = 7;

std::shared_ptr<Image> clearImage() {
    static auto image = Image::drawn({clearButtonSize, clearButtonSize}, 3, [](cairo_t* cr) {
        double c = clearButtonSize / 2;
        cairo_arc(cr, c, c, c, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, 0.55, 0.55, 0.58, 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double d = 3.8;
        cairo_move_to(cr, c - d, c - d);
        cairo_line_to(cr, c + d, c + d);
        cairo_move_to(cr, c + d, c - d);
        cairo_line_to(cr, c - d, c + d);
        cairo_stroke(cr);
    });
    return image;
}

std::size_t lastCharacterStart(const std::string& s) {
    if (s.empty()) {
        return 0;
    }
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        --i;
    }
    return i;
}

std::size_t characterCount(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

TextField::TextField() : TextField(Rect{}) {}

TextField::TextField(const Rect& frame) : Control(frame) {
    clearButton_ = std::make_shared<Button>(Rect{0, 0, clearButtonSize, clearButtonSize});
    clearButton_->setImage(clearImage());
    clearButton_->setHidden(true);
    clearButton_->setAccessibilityId("textField.clear");
    clearButton_->onTap([this] {
        if (!text_.empty() && replace(0, text_.size(), "")) {
            sendActions(ControlEvent::editingChanged);
        }
        becomeFirstResponder();
    });
    addSubview(clearButton_);
}

TextField::~TextField() = default;

void TextField::setText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = AttributedString(placeholder);
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(AttributedString placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    if (secure != secure_) {
        secure_ = secure;
        setNeedsDisplay();
    }
}

void TextField::setClearButtonMode(ViewMode mode) {
    clearMode_ = mode;
    setNeedsLayout();
}

void TextField::replaceSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view) {
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(view);
    if (slot) {
        addSubview(slot);
    }
    setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view, ViewMode mode) {
    leftMode_ = mode;
    replaceSideView(leftView_, std::move(view));
}

void TextField::setRightView(std::shared_ptr<View> view, ViewMode mode) {
    rightMode_ = mode;
    replaceSideView(rightView_, std::move(view));
}

bool TextField::shows(ViewMode mode) const {
    switch (mode) {
        case ViewMode::never:
            return false;
        case ViewMode::whileEditing:
            return isEditing();
        case ViewMode::unlessEditing:
            return !isEditing();
        case ViewMode::always:
            return true;
    }
    return false;
}

void TextField::layoutSubviews() {
    Rect b = bounds();
    if (leftView_) {
        leftView_->setHidden(!shows(leftMode_));
        Size s = leftView_->size();
        leftView_->setFrame({0, (b.height() - s.height) / 2, s.width, s.height});
    }
    double right = b.width();
    if (rightView_) {
        rightView_->setHidden(!shows(rightMode_));
        Size s = rightView_->size();
        rightView_->setFrame({b.width() - s.width, (b.height() - s.height) / 2, s.width, s.height});
        if (!rightView_->isHidden()) {
            right -= s.width;
        }
    }
    bool clearShown = shows(clearMode_) && !text_.empty();
    clearButton_->setHidden(!clearShown);
    clearButton_->setFrame({right - clearButtonSize - 5, (b.height() - clearButtonSize) / 2,
                            clearButtonSize, clearButtonSize});
    View::layoutSubviews();
}

Rect TextField::textRect() const {
    Rect b = bounds();
    double left = sidePadding, right = b.width() - sidePadding;
    if (leftView_ && !leftView_->isHidden()) {
        left = leftView_->frame().maxX();
    }
    if (rightView_ && !rightView_->isHidden()) {
        right = rightView_->frame().minX();
    }
    if (!clearButton_->isHidden()) {
        right = clearButton_->frame().minX() - 4;
    }
    return {left, 0, std::max(0.0, right - left), b.height()};
}

std::string TextField::displayText() const {
    if (!secure_) {
        return text_;
    }
    std::string dots;
    for (std::size_t i = characterCount(text_); i > 0; --i) {
        dots += "\xE2\x80\xA2";
    }
    return dots;
}

void TextField::draw(cairo_t* cr) {
    Rect area = textRect();
    cairo_save(cr);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr);
    TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::clip;
    bool editing = isEditing();
    if (text_.empty()) {
        style.color = placeholderColor_;
        if (!placeholder_.empty()) {
            TextLayout layout(placeholder_, style, area.width());
            layout.draw(cr, {area.x(), area.midY() - layout.size().height / 2});
        }
        if (editing) {
            TextLayout probe(" ", style, 0);
            double h = probe.size().height;
            setSourceColor(cr, tintColor());
            cairo_rectangle(cr, area.x(), area.midY() - h / 2, 2, h);
            cairo_fill(cr);
        }
    } else {
        style.color = textColor_;
        TextLayout layout(displayText(), style, area.width());
        Size s = layout.size();
        double x = area.x();
        // Keep the end of a long text in sight while typing.
        if (editing && s.width > area.width() - 3) {
            x = area.maxX() - 3 - s.width;
        }
        double y = area.midY() - s.height / 2;
        layout.draw(cr, {x, y});
        if (editing) {
            double caretX = std::min(x + layout.usedOriginX() + s.width, area.maxX() - 2);
            setSourceColor(cr, tintColor());
            cairo_rectangle(cr, caretX, y, 2, s.height);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void TextField::touchesEnded(const Touch& touch) {
    bool inside = bounds().contains(touch.locationIn(this));
    Control::touchesEnded(touch);
    if (inside && isEnabled()) {
        becomeFirstResponder();
    }
}

void TextField::didBecomeFirstResponder() {
    setNeedsLayout();
    setNeedsDisplay();
    sendActions(ControlEvent::editingDidBegin);
}

void TextField::didResignFirstResponder() {
    setNeedsLayout();
    setNeedsDisplay();
    sendActions(ControlEvent::editingDidEnd);
}

std::string TextField::filtered(const std::string& text) const {
    std::string allowed;
    switch (keyboardType_) {
        case KeyboardType::numberPad:
            allowed = "0123456789";
            break;
        case KeyboardType::phonePad:
            allowed = "0123456789+*#";
            break;
        case KeyboardType::decimalPad:
            allowed = "0123456789.";
            break;
        default:
            return text;
    }
    std::string out;
    for (char c : text) {
        if (allowed.find(c) != std::string::npos) {
            out += c;
        }
    }
    return out;
}

bool TextField::replace(std::size_t start, std::size_t length, const std::string& text) {
    if (shouldChange_ && !shouldChange_(*this, start, length, text)) {
        return false;
    }
    text_.replace(start, length, text);
    setNeedsLayout();
    setNeedsDisplay();
    return true;
}

void TextField::insertText(const std::string& text) {
    std::string typed = filtered(text);
    if (typed.empty()) {
        return;
    }
    if (replace(text_.size(), 0, typed)) {
        sendActions(ControlEvent::editingChanged);
    }
}

void TextField::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    std::size_t start = lastCharacterStart(text_);
    if (replace(start, text_.size() - start, "")) {
        sendActions(ControlEvent::editingChanged);
    }
}

void TextField::insertReturn() {
    auto keep = shared_from_this();
    bool ends = shouldReturn_ && shouldReturn_(*this);
    sendActions(ControlEvent::editingDidEndOnExit);
    if (ends) {
        resignFirstResponder();
    }
}

}  // namespace platform::ui
