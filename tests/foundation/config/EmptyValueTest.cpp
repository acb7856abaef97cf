#include "foundation/config/EmptyValue.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;

TEST(EmptyValue, OnlyATextWithAVisibleCharacterIsNotEmpty) {
    struct Case {
        const char* name;
        json value;
        bool empty;
    };
    const std::vector<Case> cases{
        {"null", nullptr, true},
        {"number", 3, true},
        {"zero", 0, true},
        {"bool", true, true},
        {"array", json::array({"text"}), true},
        {"object", json::object({{"k", "v"}}), true},
        {"empty text", "", true},
        {"ASCII spaces and line breaks", " \t\n\v\f\r ", true},
        {"next line U+0085", "\u0085", true},
        {"no-break space U+00A0", "\u00A0", true},
        {"ogham space U+1680", "\u1680", true},
        {"en quad U+2000", "\u2000", true},
        {"hair space U+200A", "\u200A", true},
        {"line separator U+2028", "\u2028", true},
        {"paragraph separator U+2029", "\u2029", true},
        {"narrow no-break space U+202F", "\u202F", true},
        {"medium mathematical space U+205F", "\u205F", true},
        {"ideographic space U+3000", "\u3000", true},
        {"mixed white space", " \u3000\n\u00A0\u2028\t", true},
        {"one letter", "a", false},
        {"letter among spaces", " \n x \u3000", false},
        {"zero", "0", false},
        {"Chinese", "\u4E2D", false},
        {"zero width space U+200B is visible", "\u200B", false},
        {"byte order mark is visible", "\uFEFF", false},
        {"next after space U+200B", "\u2000\u200B", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sdk::isEmptyValue(c.value), c.empty);
        EXPECT_EQ(sdk::isNotEmptyValue(c.value), !c.empty);
        if (c.value.is_string()) {
            const auto& text = c.value.get_ref<const std::string&>();
            EXPECT_EQ(sdk::isEmptyText(text), c.empty);
            EXPECT_EQ(sdk::isEmptyText(std::optional<std::string>(text)), c.empty);
        }
    }
}

TEST(EmptyValue, MalformedUtf8CountsAsVisible) {
    const std::vector<std::string> texts{
        "\xC2",              // truncated no-break space
        " \xA0",             // stray continuation byte
        "\xC0\xA0",          // overlong space
        "\xE3\x80",          // truncated ideographic space
        "\xE2\x80\xA8\xFF",  // line separator, then an invalid byte
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_FALSE(sdk::isEmptyText(text));
        EXPECT_FALSE(sdk::isEmptyValue(json(text)));
    }
}

TEST(EmptyValue, AbsentTextsAreEmpty) {
    EXPECT_TRUE(sdk::isEmptyText(std::optional<std::string>()));
    EXPECT_FALSE(sdk::isNotEmptyText(std::nullopt));
    EXPECT_TRUE(sdk::isEmptyText(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(sdk::isEmptyText(std::string_view()));
    EXPECT_TRUE(sdk::isNotEmptyText(std::optional<std::string>("id")));
    EXPECT_FALSE(sdk::isEmptyText("id"));
}
