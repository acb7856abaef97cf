/*
 * Keeps text in one string, with attributes and inline images recorded beside it as byte offsets.
 * Text only ever grows at its end, so offsets already recorded stay valid. Spans are stored in
 * call order and are neither merged nor split, which makes equality a comparison of records and
 * not of looks.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

namespace platform::ui {

namespace {

bool sameAttributes(const TextAttributes& a, const TextAttributes& b) {
    return a.font == b.font && a.color == b.color && a.underline == b.underline;
}

}  // namespace

AttributedString::AttributedString(std::string text, const TextAttributes& attributes)
    : text_(std::move(text)) {
    addAttributes(0, text_.size(), attributes);
}

void AttributedString::append(const std::string& text, const TextAttributes& attributes) {
    std::size_t start = text_.size();
    text_ += text;
    addAttributes(start, text.size(), attributes);
}

void AttributedString::appendAttachment(const TextAttachment& attachment) {
    // The index is taken before the character is appended, so it points at the first of its three
    // bytes.
    attachments_.push_back({text_.size(), attachment});
    text_ += attachmentCharacter;
}

void AttributedString::addAttributes(std::size_t start, std::size_t length,
                                     const TextAttributes& attributes) {
    if (start >= text_.size() || length == 0) {
        return;
    }
    // The check above guarantees start < size, so the subtraction cannot wrap. With 10 bytes of
    // text, start 8 and length 5 are cut to length 2.
    length = std::min(length, text_.size() - start);
    // Underline has no unset state: false counts as nothing to record, so a later span cannot
    // state that underlining is off.
    if (!attributes.font && !attributes.color && !attributes.underline) {
        return;
    }
    spans_.push_back({start, length, attributes});
}

// n counts attachments in the order they were appended; it is not a byte offset. The text and the
// index stay as they are.
bool AttributedString::replaceAttachment(std::size_t n, const TextAttachment& attachment) {
    if (n >= attachments_.size()) {
        return false;
    }
    attachments_[n].attachment = attachment;
    return true;
}

// One span over bytes 0 to 3 and two equal spans over 0 to 1 and 2 to 3 compare unequal, though
// they cover the same text. Images are compared by pointer, not by pixels.
bool operator==(const AttributedString& a, const AttributedString& b) {
    if (a.text_ != b.text_ || a.spans_.size() != b.spans_.size() ||
        a.attachments_.size() != b.attachments_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.spans_.size(); ++i) {
        const AttributedString::Span &x = a.spans_[i], &y = b.spans_[i];
        if (x.start != y.start || x.length != y.length ||
            !sameAttributes(x.attributes, y.attributes)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.attachments_.size(); ++i) {
        const auto &x = a.attachments_[i], &y = b.attachments_[i];
        if (x.index != y.index || x.attachment.image != y.attachment.image ||
            x.attachment.bounds != y.attachment.bounds || x.attachment.tint != y.attachment.tint) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::ui
