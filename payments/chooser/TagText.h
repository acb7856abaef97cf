#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sdk {

// A channel's tag text with its highlight markers taken out: the part between the first start
// marker and the following end marker is the highlighted part. A text with only one of the
// markers, or with them in the wrong order, is shown as it is, without a highlight.
struct TagText {
    struct Range {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    std::string text;
    std::optional<Range> highlight;

    static TagText parse(const std::string& text, const std::string& startMarker,
                         const std::string& endMarker);
};

}  // namespace sdk
