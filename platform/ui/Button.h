#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ContentMode.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class TextLayout;

enum class ContentAlignment { center, leading, trailing, fill };

// A control with a title and an image per state (normal, highlighted,
// disabled, selected and their mixes). A state without its own value uses
// the normal one. Image and title stand side by side, centred in the
// content rectangle (bounds minus contentEdgeInsets); each edge-inset pair
// shifts its part by half the difference of its opposite insets.
class Button : public Control {
  public:
    Button();
    explicit Button(const Rect& frame);
    ~Button() override;

    void setTitle(const std::string& title, unsigned state = stateNormal);
    std::string title(unsigned state = stateNormal) const;
    std::string currentTitle() const { return title(state()); }
    void setTitleColor(const Color& color, unsigned state = stateNormal);
    Color titleColor(unsigned state = stateNormal) const;
    void setImage(std::shared_ptr<const Image> image, unsigned state = stateNormal);
    std::shared_ptr<const Image> image(unsigned state = stateNormal) const;
    void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state = stateNormal);
    std::shared_ptr<const Image> backgroundImage(unsigned state = stateNormal) const;

    const Font& titleFont() const { return font_; }
    void setTitleFont(const Font& font);

    void setContentEdgeInsets(const EdgeInsets& insets);
    void setTitleEdgeInsets(const EdgeInsets& insets);
    void setImageEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    // The image after the title instead of before it.
    void setImageTrailing(bool trailing);
    void setImageContentMode(ContentMode mode);
    void setContentHorizontalAlignment(ContentAlignment a);
    void setContentVerticalAlignment(ContentAlignment a);

    Size sizeThatFits(Size size) const override;
    // Where the title and the image go for the current state, in the bounds.
    Rect titleRect() const;
    Rect imageRect() const;

    void draw(cairo_t* cr) override;

  private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
    Size titleSize(double maxWidth) const;
    void computeLayout(Rect& image, Rect& title) const;

    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<const Image>> images_;
    std::map<unsigned, std::shared_ptr<const Image>> backgrounds_;
    Font font_ = Font::system(15);
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool imageTrailing_ = false;
    ContentMode imageMode_ = ContentMode::aspectFit;
    ContentAlignment horizontal_ = ContentAlignment::center;
    ContentAlignment vertical_ = ContentAlignment::center;
};

}  // namespace platform::ui
