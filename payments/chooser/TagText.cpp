#include "payments/chooser/TagText.h"

namespace sdk {

TagText TagText::parse(const std::string& text, const std::string& startMarker,
                       const std::string& endMarker) {
    if (startMarker.empty() || endMarker.empty()) {
        return {text, std::nullopt};
    }
    const std::size_t start = text.find(startMarker);
    if (start == std::string::npos) {
        return {text, std::nullopt};
    }
    const std::size_t partStart = start + startMarker.size();
    const std::size_t end = text.find(endMarker, partStart);
    if (end == std::string::npos) {
        return {text, std::nullopt};
    }
    TagText tag;
    tag.text = text.substr(0, start) + text.substr(partStart, end - partStart) +
               text.substr(end + endMarker.size());
    tag.highlight = Range{start, end - partStart};
    return tag;
}

}  // namespace sdk
