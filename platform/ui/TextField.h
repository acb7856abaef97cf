#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextLayout.h"

namespace platform::ui {

class Button;

// What the simulated keyboard lets through: number pads type digits only.
enum class KeyboardType { standard, asciiCapable, numberPad, phonePad, decimalPad, emailAddress };
enum class ViewMode { never, whileEditing, unlessEditing, always };

// A one-line text input. A tap makes it first responder (bringing up the
// keyboard); typed text is appended at the end. Events: editingDidBegin,
// editingChanged (typing and the clear button only, not setText),
// editingDidEnd, editingDidEndOnExit (the return key).
class TextField : public Control {
  public:
    // Asked before an edit replaces `length` bytes at `start` with `text`.
    using ShouldChange = std::function<bool(TextField&, std::size_t start, std::size_t length,
                                            const std::string& text)>;

    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_.string(); }
    void setPlaceholder(const std::string& placeholder);
    void setAttributedPlaceholder(AttributedString placeholder);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    void setTextAlignment(TextAlignment alignment);

    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    // A hint for autofill (such as "oneTimeCode"); kept, not acted on.
    const std::string& textContentType() const { return contentType_; }
    void setTextContentType(std::string type) { contentType_ = std::move(type); }

    void setClearButtonMode(ViewMode mode);
    Button* clearButton() const { return clearButton_.get(); }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view, ViewMode mode = ViewMode::always);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view, ViewMode mode = ViewMode::always);

    void setShouldChange(ShouldChange f) { shouldChange_ = std::move(f); }
    // Answers whether the return key ends editing; without it, return only
    // sends editingDidEndOnExit.
    void setShouldReturn(std::function<bool(TextField&)> f) { shouldReturn_ = std::move(f); }

    bool isEditing() const { return isFirstResponder(); }
    // The area the text is drawn in, between the side views.
    Rect textRect() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool wantsKeyboard() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void insertReturn() override;

    void layoutSubviews() override;
    void draw(cairo_t* cr) override;
    void touchesEnded(const Touch& touch) override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    bool shows(ViewMode mode) const;
    // Puts the view in the slot as a subview in place of the one there before.
    void replaceSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
    bool replace(std::size_t start, std::size_t length, const std::string& text);
    std::string filtered(const std::string& text) const;
    std::string displayText() const;

    std::string text_;
    AttributedString placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    Color placeholderColor_ = Color::gray(0.7);
    TextAlignment alignment_ = TextAlignment::natural;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::standard;
    std::string contentType_;
    ViewMode clearMode_ = ViewMode::never;
    std::shared_ptr<Button> clearButton_;
    std::shared_ptr<View> leftView_, rightView_;
    ViewMode leftMode_ = ViewMode::never, rightMode_ = ViewMode::never;
    ShouldChange shouldChange_;
    std::function<bool(TextField&)> shouldReturn_;
};

}  // namespace platform::ui
