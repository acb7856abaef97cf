/*
 * Draws one shared image inside the view's bounds, placed by the content mode and given the tint
 * colour. The setters ask for a redraw only when their value differs.
 */
#include "platform/ui/ImageView.h"

namespace platform::ui {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<const Image> image) : image_(std::move(image)) {
    setUserInteractionEnabled(false);
    if (image_) {
        // A 40 by 30 image gives the frame {0, 0, 40, 30}; with a null image the base's frame
        // stays.
        setFrame({Point{}, image_->size()});
    }
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    // Compares pointers, not pixels.
    if (image != image_) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
}

void ImageView::setContentMode(ContentMode mode) {
    if (mode != mode_) {
        mode_ = mode;
        setNeedsDisplay();
    }
}

Size ImageView::sizeThatFits(Size) const {
    return image_ ? image_->size() : Size{};
}

void ImageView::draw(cairo_t* cr) {
    if (image_) {
        image_->draw(cr, contentRect(mode_, image_->size(), bounds()), tintColor());
    }
}

}  // namespace platform::ui
