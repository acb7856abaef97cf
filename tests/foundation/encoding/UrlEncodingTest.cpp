#include "foundation/encoding/UrlEncoding.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Parameters = std::map<std::string, std::string>;

TEST(UrlEncodingTest, EncodesEverythingOutsideTheUnreservedSet) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"a b", "a%20b"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"line\nbreak\t", "line%0Abreak%09"},
        {"名", "%E5%90%8D"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(sdk::UrlEncoding::urlEncoded(text), encoded) << text;
    }
}

TEST(UrlEncodingTest, PercentDecodingUndoesEncodingAndRejectsBrokenEscapes) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", ""},
        {"plain", "plain"},
        {"a%20b", "a b"},
        {"%e5%90%8d", "名"},
        {"a+b", "a+b"},
        {"100%25", "100%"},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%FF", std::nullopt},        // not UTF-8
        {"%C0%AF", std::nullopt},     // overlong form
        {"%ED%A0%80", std::nullopt},  // surrogate
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(sdk::UrlEncoding::percentDecoded(text), decoded) << text;
    }
    const std::string any = "key=v&l/ü?é#[x] 100%";
    EXPECT_EQ(sdk::UrlEncoding::percentDecoded(sdk::UrlEncoding::urlEncoded(any)), any);
}

TEST(UrlEncodingTest, QueryParametersFromUrlsAndBareQueries) {
    const std::vector<std::pair<std::string, Parameters>> cases = {
        {"https://example.com/pay?order=42&status=ok", {{"order", "42"}, {"status", "ok"}}},
        {"order=42&status=ok", {{"order", "42"}, {"status", "ok"}}},
        {"sdkscheme://close?reason=done#frag", {{"reason", "done"}}},
        {"https://example.com/path", {}},
        {"https://example.com/path?", {}},
        {"", {}},
        {"a=1&flag&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1=2&b=2", {{"b", "2"}}},
        {"a=1&a=2", {{"a", "2"}}},
        {"msg=hello%20world&%6Bey=x", {{"msg", "hello world"}, {"%6Bey", "x"}}},
        {"empty=&=nokey", {{"empty", ""}, {"", "nokey"}}},
        {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"bad=%zz&good=1", {{"good", "1"}}},
        {"x?y=1", {{"y", "1"}}},
    };
    for (const auto& [text, parameters] : cases) {
        EXPECT_EQ(sdk::UrlEncoding::queryParameters(text), parameters) << text;
    }
}

}  // namespace
