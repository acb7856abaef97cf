#include "platform/ui/TableViewCell.h"

#include <cairo.h>

#include <algorithm>

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

namespace {

constexpr double margin = 15;
constexpr double accessoryWidth = 38;

}  // namespace

TableViewCell::TableViewCell(CellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    contentView_ = std::make_shared<View>();
    addSubview(contentView_);
}

TableViewCell::~TableViewCell() = default;

Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::system(17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return *textLabel_;
}

Label& TableViewCell::detailTextLabel() {
    if (!detailLabel_) {
        detailLabel_ = std::make_shared<Label>();
        detailLabel_->setFont(Font::system(style_ == CellStyle::subtitle ? 12 : 17));
        detailLabel_->setTextColor(style_ == CellStyle::subtitle ? Color::black()
                                                                 : Color::gray(0.56));
        if (style_ == CellStyle::value1) {
            detailLabel_->setTextAlignment(TextAlignment::right);
        }
        contentView_->addSubview(detailLabel_);
        setNeedsLayout();
    }
    return *detailLabel_;
}

ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::aspectFit);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return *imageView_;
}

void TableViewCell::setAccessory(CellAccessory accessory) {
    if (accessory != accessory_) {
        accessory_ = accessory;
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void TableViewCell::setSelected(bool selected) {
    selected_ = selected;
    setNeedsDisplay();
}

double TableViewCell::deleteButtonWidth() const {
    if (!deleteButton_) {
        return 0;
    }
    return std::max(74.0, deleteButton_->sizeThatFits({}).width);
}

Button& TableViewCell::deleteButton() {
    if (!deleteButton_) {
        deleteButton_ = std::make_shared<Button>();
        deleteButton_->setBackgroundColor(Color::systemRed());
        deleteButton_->setTitleColor(Color::white());
        deleteButton_->setTitleFont(Font::system(17));
        deleteButton_->setContentEdgeInsets({0, 15, 0, 15});
        deleteButton_->setAccessibilityId("tableViewCell.delete");
        deleteButton_->setHidden(true);
        addSubview(deleteButton_);
    }
    return *deleteButton_;
}

void TableViewCell::setSwipeOffset(double offset, bool animated) {
    swipeOffset_ = std::min(0.0, offset);
    auto apply = [this] {
        contentView_->setTransform(Transform::translation(swipeOffset_, 0));
        if (deleteButton_) {
            Rect b = bounds();
            double w = deleteButtonWidth();
            deleteButton_->setFrame({b.width() + std::max(swipeOffset_, -w), 0, w, b.height()});
        }
    };
    if (deleteButton_) {
        deleteButton_->setHidden(false);
    }
    if (animated) {
        AnimationOptions options;
        options.duration = 0.25;
        options.timing = TimingFunction::easeOut();
        options.beginFromCurrentState = true;
        Animation::run(options, apply);
    } else {
        apply();
    }
    setNeedsDisplay();
}

void TableViewCell::setSeparator(bool visible, const Color& color) {
    if (visible != separator_ || color != separatorColor_) {
        separator_ = visible;
        separatorColor_ = color;
        setNeedsDisplay();
    }
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    double contentWidth = b.width() - (accessory_ == CellAccessory::none ? 0 : accessoryWidth);
    contentView_->setFrame({0, 0, contentWidth, b.height()});
    contentView_->setTransform(Transform::translation(swipeOffset_, 0));
    double x = margin;
    if (imageView_ && imageView_->image()) {
        Size s = imageView_->image()->size();
        double h = std::min(s.height, b.height() - 8);
        double w = s.height > 0 ? s.width * h / s.height : 0;
        imageView_->setFrame({x, (b.height() - h) / 2, w, h});
        x += w + margin;
    }
    double right = contentWidth - (accessory_ == CellAccessory::none ? margin : 0);
    if (style_ == CellStyle::subtitle && detailLabel_) {
        double h1 = textLabel_ ? textLabel_->sizeThatFits({}).height : 0;
        double h2 = detailLabel_->sizeThatFits({}).height;
        double top = (b.height() - h1 - h2) / 2;
        if (textLabel_) {
            textLabel_->setFrame({x, top, right - x, h1});
        }
        detailLabel_->setFrame({x, top + h1, right - x, h2});
    } else {
        double detailWidth = 0;
        if (detailLabel_ && !detailLabel_->text().empty()) {
            detailWidth = std::min(detailLabel_->sizeThatFits({}).width, (right - x) / 2);
            detailLabel_->setFrame({right - detailWidth, 0, detailWidth, b.height()});
            detailWidth += 8;
        }
        if (textLabel_) {
            textLabel_->setFrame({x, 0, std::max(0.0, right - x - detailWidth), b.height()});
        }
    }
    if (deleteButton_) {
        double w = deleteButtonWidth();
        deleteButton_->setFrame({b.width() + std::max(swipeOffset_, -w), 0, w, b.height()});
        deleteButton_->setHidden(swipeOffset_ >= 0);
    }
    View::layoutSubviews();
}

void TableViewCell::draw(cairo_t* cr) {
    Rect b = bounds();
    if (selected_) {
        setSourceColor(cr, Color::gray(0.85));
        cairo_rectangle(cr, 0, 0, b.width(), b.height());
        cairo_fill(cr);
    }
    if (accessory_ != CellAccessory::none) {
        double cx = b.width() - accessoryWidth / 2 + swipeOffset_, cy = b.height() / 2;
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (accessory_ == CellAccessory::checkmark) {
            setSourceColor(cr, tintColor());
            cairo_move_to(cr, cx - 7, cy);
            cairo_line_to(cr, cx - 2, cy + 5);
            cairo_line_to(cr, cx + 7, cy - 6);
        } else {
            setSourceColor(cr, Color::gray(0.78));
            cairo_move_to(cr, cx - 3, cy - 6);
            cairo_line_to(cr, cx + 3, cy);
            cairo_line_to(cr, cx - 3, cy + 6);
        }
        cairo_stroke(cr);
    }
    if (separator_) {
        setSourceColor(cr, separatorColor_);
        cairo_rectangle(cr, margin, b.height() - 0.5, b.width() - margin, 0.5);
        cairo_fill(cr);
    }
}

}  // namespace platform::ui
