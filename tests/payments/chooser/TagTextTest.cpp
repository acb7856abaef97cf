#include "payments/chooser/TagText.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

TEST(TagText, MarkedPartsAreHighlightedAndTheMarkersRemoved) {
    struct Case {
        std::string tag;
        std::string shown;
        std::optional<std::pair<std::size_t, std::size_t>> highlight;
    };
    const std::vector<Case> cases = {
        {"Save [[10%]] today", "Save 10% today", std::pair<std::size_t, std::size_t>{5, 3}},
        {"[[Bonus]]", "Bonus", std::pair<std::size_t, std::size_t>{0, 5}},
        {"plain text", "plain text", std::nullopt},
        {"only [[ start", "only [[ start", std::nullopt},
        {"only ]] end", "only ]] end", std::nullopt},
        {"wrong ]] order [[", "wrong ]] order [[", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const TagText tag = TagText::parse(c.tag, "[[", "]]");
        EXPECT_EQ(tag.text, c.shown) << c.tag;
        ASSERT_EQ(tag.highlight.has_value(), c.highlight.has_value()) << c.tag;
        if (c.highlight) {
            EXPECT_EQ(tag.highlight->start, c.highlight->first) << c.tag;
            EXPECT_EQ(tag.highlight->length, c.highlight->second) << c.tag;
        }
    }
}

}  // namespace
}  // namespace sdk
