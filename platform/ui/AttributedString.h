#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Image;

// Attributes of a stretch of text; unset ones come from the view's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool underline = false;
};

// An inline image. Bounds are relative to the baseline, y upwards (a
// negative y hangs below it), as text attachments usually are.
struct TextAttachment {
    std::shared_ptr<const Image> image;
    Rect bounds;
    // Tint for a template image; the text colour when unset.
    std::optional<Color> tint;
};

// UTF-8 text with attributes over byte ranges and inline attachments, each
// of which stands in the text as U+FFFC. Ranges are byte offsets, so
// std::string::find gives them directly.
class AttributedString {
  public:
    struct Span {
        std::size_t start = 0;
        std::size_t length = 0;
        TextAttributes attributes;
    };
    struct Attachment {
        std::size_t index = 0;
        TextAttachment attachment;
    };

    static constexpr const char* attachmentCharacter = "\xEF\xBF\xBC";

    AttributedString() = default;
    explicit AttributedString(std::string text, const TextAttributes& attributes = {});

    void append(const std::string& text, const TextAttributes& attributes = {});
    void appendAttachment(const TextAttachment& attachment);
    // Later spans win over earlier ones where they overlap. Ranges past the
    // end are cut to the text.
    void addAttributes(std::size_t start, std::size_t length, const TextAttributes& attributes);
    // Replaces the n-th attachment; false when there is none.
    bool replaceAttachment(std::size_t n, const TextAttachment& attachment);

    const std::string& string() const { return text_; }
    const std::vector<Span>& spans() const { return spans_; }
    const std::vector<Attachment>& attachments() const { return attachments_; }
    bool empty() const { return text_.empty(); }

    friend bool operator==(const AttributedString& a, const AttributedString& b);

  private:
    std::string text_;
    std::vector<Span> spans_;
    std::vector<Attachment> attachments_;
};

}  // namespace platform::ui
