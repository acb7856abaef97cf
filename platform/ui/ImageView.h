#pragma once

#include <memory>

#include "platform/ui/ContentMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Shows an image by a content mode; template images take the tint colour.
// Takes no touches unless interaction is switched on.
class ImageView : public View {
  public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<const Image> image);

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    Size sizeThatFits(Size size) const override;
    void draw(cairo_t* cr) override;

  private:
    std::shared_ptr<const Image> image_;
    ContentMode mode_ = ContentMode::scaleToFill;
};

}  // namespace platform::ui
