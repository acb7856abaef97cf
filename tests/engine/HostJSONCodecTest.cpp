/*
 * Pins how HostJSONCodec reads text into a JSON dictionary and writes a dictionary back to text.
 * The reading tests expect an empty optional for text that is not one complete JSON object, while
 * the writing test compares exact strings, so key order, spacing and escaping are part of what is
 * held fixed. The round trip chains both directions and compares values. The tests share no state
 * and can run in any order.
 */
#include "engine/velmora/HostJSONCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using velmora::HostJSONCodec;

TEST(HostJSONCodecTest, TextToDictionary) {
    struct Case {
        std::string text;
        std::optional<nlohmann::json> expected;
    };
    // Brackets balance here, so the call has to survive 100,000 levels of nesting as well as turn
    // down an array at the top.
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<Case> cases = {
        {R"({"ZoneID":12,"RoleName":"Ann"})", nlohmann::json{{"ZoneID", 12}, {"RoleName", "Ann"}}},
        {"{}", nlohmann::json::object()},
        {R"(  {"a":1}  )", nlohmann::json{{"a", 1}}},
        {R"({"a":1,"a":2})", nlohmann::json{{"a", 2}}},
        {R"({"n":-3,"big":18446744073709551615,"f":6.5,"e":1e3})",
         nlohmann::json{{"n", -3}, {"big", 18446744073709551615ull}, {"f", 6.5}, {"e", 1000.0}}},
        // Not a dictionary: absent, never a throw.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"{", std::nullopt},
        {R"({"a":1} trailing)", std::nullopt},
        {R"({'a':1})", std::nullopt},
        {R"({"a":01})", std::nullopt},
        {R"({"a":1e400})", std::nullopt},
        {R"({"a":NaN})", std::nullopt},
        {"{\"a\":\"\xff\xfe\"}", std::nullopt},
        {"[1,2]", std::nullopt},
        {"12", std::nullopt},
        {R"("text")", std::nullopt},
        {"null", std::nullopt},
        {deepArray, std::nullopt},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because deepArray alone would put 200,000 into a failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto dictionary = HostJSONCodec::dictionaryFromJSONString(c.text);
        // ASSERT rather than EXPECT: a mismatch ends the test before an empty optional could be
        // dereferenced below.
        ASSERT_EQ(dictionary.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(*dictionary, *c.expected);
        }
    }
}

// The game formats what it reads: 12 must stay the integer 12 (text "12"), not 12.0.
TEST(HostJSONCodecTest, NumbersKeepTheirKind) {
    const auto dictionary =
        HostJSONCodec::dictionaryFromJSONString(R"({"zone":12,"price":6.0,"level":-1})");
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_TRUE(dictionary->at("zone").is_number_integer());
    EXPECT_TRUE(dictionary->at("level").is_number_integer());
    EXPECT_TRUE(dictionary->at("price").is_number_float());
    EXPECT_EQ(dictionary->at("zone").dump(), "12");
}

TEST(HostJSONCodecTest, DictionaryToText) {
    struct Case {
        nlohmann::json dictionary;
        std::string expected;
    };
    // Keys come out sorted, since nlohmann::json keeps an object in an ordered map by default:
    // "uid" goes in first, yet "name" is written first.
    const std::vector<Case> cases = {
        {nlohmann::json::object(), "{}"},
        {{{"uid", "42"}, {"name", "Ann"}}, R"({"name":"Ann","uid":"42"})"},
        {{{"amount", 6}, {"price", 0.5}, {"neg", -1}}, R"({"amount":6,"neg":-1,"price":0.5})"},
        {{{"name", "Анна 玩家"}}, "{\"name\":\"Анна 玩家\"}"},
        {{{"quote", "a\"b\\c\n"}}, R"({"quote":"a\"b\\c\n"})"},
        // Bytes that are not UTF-8 are replaced, not thrown on.
        {{{"bad", "a\xff"}}, "{\"bad\":\"a\xef\xbf\xbd\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(HostJSONCodec::JSONStringFromDictionary(c.dictionary), c.expected);
    }
}

TEST(HostJSONCodecTest, RoundTripKeepsValues) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Passing through floating point
    // would give back ...992 and fail the comparison.
    const nlohmann::json dictionary = {
        {"id", 9007199254740993ll}, {"ratio", 0.1}, {"list", {1, "two", nullptr}}, {"ok", true}};
    const auto back = HostJSONCodec::dictionaryFromJSONString(
        HostJSONCodec::JSONStringFromDictionary(dictionary));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, dictionary);
}

}  // namespace
