#include "platform/runtime/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

using platform::BoundedJson;
using Fault = BoundedJson::Fault;

namespace {

std::string nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(BoundedJsonTest, ParsesUpToTheDepthLimitAndRefusesPastIt) {
    struct Case {
        const char* name;
        std::string text;
        std::variant<nlohmann::json, Fault> expected;
    };
    const std::size_t limit = BoundedJson::kDepthLimit;
    nlohmann::json deepest = nlohmann::json::array();
    for (std::size_t i = 1; i < limit; ++i) {
        deepest = nlohmann::json::array({deepest});
    }
    const std::vector<Case> cases{
        {"object", R"({"a": [1, {"b": null}]})", nlohmann::json{{"a", {1, {{"b", nullptr}}}}}},
        {"scalar", "7", nlohmann::json(7)},
        {"arrays at the limit", nested(limit, '[', ']'), deepest},
        {"arrays one past the limit", nested(limit + 1, '[', ']'), Fault::tooDeep},
        {"a hundred thousand deep, unterminated", std::string(100000, '['), Fault::tooDeep},
        {"objects past the limit",
         [&] {
             std::string text;
             for (std::size_t i = 0; i <= limit; ++i) {
                 text += R"({"k":)";
             }
             return text + "1" + std::string(limit + 1, '}');
         }(),
         Fault::tooDeep},
        {"brackets inside a string", "[\"" + std::string(limit + 1, '[') + "\"]",
         nlohmann::json{std::string(limit + 1, '[')}},
        {"brackets after an escaped quote, still inside the string",
         "[\"\\\"" + std::string(limit + 1, '{') + "\"]",
         nlohmann::json{"\"" + std::string(limit + 1, '{')}},
        {"arrays past the limit after a string ending in an escaped backslash",
         "[\"\\\\\"," + nested(limit, '[', ']') + "]", Fault::tooDeep},
        {"a NUL byte after a value, with more after it", std::string("[1]\0[2]", 7),
         Fault::malformed},
        {"a NUL byte before arrays past the limit",
         std::string("0\0", 2) + nested(limit + 1, '[', ']'), Fault::malformed},
        {"malformed", R"({"a": )", Fault::malformed},
        {"invalid UTF-8 in a string", "\"\xFF\"", Fault::malformed},
        {"empty", "", Fault::malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoundedJson::parse(c.text), c.expected) << c.name;
    }
    const auto shallowLimit = BoundedJson::parse(nested(4, '[', ']'), 3);
    EXPECT_TRUE(std::holds_alternative<Fault>(shallowLimit));
}

TEST(BoundedJsonTest, WritesInvalidUtf8AsReplacementCharacters) {
    const nlohmann::json value{{"path",
                                "/\xFF"
                                "a"}};
    EXPECT_EQ(BoundedJson::text(value),
              "{\"path\":\"/\xEF\xBF\xBD"
              "a\"}");
    EXPECT_EQ(BoundedJson::text(nlohmann::json{{"ok", "fine"}}), R"({"ok":"fine"})");
}

}  // namespace
