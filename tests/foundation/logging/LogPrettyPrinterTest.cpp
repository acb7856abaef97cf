#include "foundation/logging/LogPrettyPrinter.h"

#include <gtest/gtest.h>

#include "LogTestTexts.h"
#include "foundation/config/ConfigFormat.h"

namespace {

using nlohmann::json;

class LogPrettyPrinterTest : public testing::Test {
  protected:
    std::shared_ptr<const sdk::LogTexts> texts_ = logtest::shippedTexts();
    sdk::LogPrettyPrinter printer_{texts_};

    const sdk::LogTexts::PrinterTexts& text() const { return texts_->printer; }
    std::string entries(std::size_t count) const {
        return sdk::ConfigFormat::format(text().entriesFormat, {count});
    }
};

TEST_F(LogPrettyPrinterTest, NestedDictionariesStopAtTheirDepth) {
    // Eight dictionaries inside each other: the innermost shows only its entry count.
    json value = {{"a", 1}, {"b", 2}};
    for (int level = 0; level < 7; ++level) {
        value = json{{"k", value}};
    }
    const std::string out = printer_.descriptionOfDictionary(value);
    EXPECT_NE(out.find("k: {" + entries(2) + "}"), std::string::npos) << out;
    EXPECT_EQ(out.find("a: 1"), std::string::npos);

    // Seven show their entries.
    const std::string shallower = printer_.descriptionOfDictionary(value["k"]);
    EXPECT_NE(shallower.find("  a: 1\n"), std::string::npos) << shallower;
}

TEST_F(LogPrettyPrinterTest, LayoutOfDictionariesAndArrays) {
    struct Case {
        json value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {json::object(), "{}"},
        {json::array(), "[]"},
        {json{{"b", "two"}, {"a", 1}}, "{\n  a: 1\n  b: \"two\"\n}"},
        {json::array({1, 2, 3}), "[1, 2, 3]"},
        {json::array({1, 2, 3, 4}), "[\n  [0]: 1\n  [1]: 2\n  [2]: 3\n  [3]: 4\n]"},
        {json::array({"x", nullptr, true}), "[\"x\", " + text().nullText + ", true]"},
        {json::array({json{{"id", 7}}}), "[\n  [0]: {\n    id: 7\n  }\n]"},
        {json{{"list", json::array({1, json::array({2})})}},
         "{\n  list: [\n    [0]: 1\n    [1]: [2]\n  ]\n}"},
        {json{{"bytes", json::binary({1, 2, 3})}},
         "{\n  bytes: " + sdk::ConfigFormat::format(text().bytesFormat, {3}) + "\n}"},
        {json{{"e", json::object()}, {"f", json::array()}}, "{\n  e: {}\n  f: []\n}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printer_.descriptionOfValue(c.value), c.expected) << c.value.dump();
    }
}

TEST_F(LogPrettyPrinterTest, ArraysStopAtTheirDepth) {
    json value = json::array({1, 2, 3, 4});
    for (int level = 0; level < 5; ++level) {
        value = json::array({value});
    }
    const std::string out = printer_.descriptionOfArray(value);
    EXPECT_NE(out.find("[0]: [" + entries(4) + "]"), std::string::npos) << out;
}

TEST_F(LogPrettyPrinterTest, SecretValuesNeverAppearInClear) {
    ASSERT_FALSE(texts_->maskText.empty());
    const json parameters = {
        {"token", "tok-123"},
        {"password", "hunter2"},
        {"new_password", "n3w"},
        {"user", {{"name", "ann"}, {"Token", "tok-456"}, {"vk_token", "vk-1"}}},
        {"orders", json::array({json{{"receipt", "MIIT-receipt"}}, json{{"receipt", "x"}}})},
        {"auth_token", json{{"nested", "deep-secret"}}},
    };
    const std::string out = printer_.descriptionOfParameters(parameters);
    for (const char* secret :
         {"tok-123", "hunter2", "n3w", "tok-456", "vk-1", "MIIT-receipt", "deep-secret"}) {
        EXPECT_EQ(out.find(secret), std::string::npos) << secret << "\n" << out;
    }
    EXPECT_NE(out.find("name: \"ann\""), std::string::npos);
    EXPECT_NE(out.find("password: " + texts_->maskText + "\n"), std::string::npos);

    // A response body is masked the same way.
    const std::string response = printer_.descriptionOfResponse(R"({"data":{"token":"srv-9"}})");
    EXPECT_EQ(response.find("srv-9"), std::string::npos) << response;
}

TEST_F(LogPrettyPrinterTest, ResponseBodies) {
    const std::string shortText(500, 'a');
    const std::string longText = std::string(599, 'b') + "c";
    // 600 code points of two bytes each: the cut falls between characters.
    std::string cyrillic;
    for (int i = 0; i < 600; ++i) {
        cyrillic += "ж";
    }
    std::string first500Cyrillic;
    for (int i = 0; i < 500; ++i) {
        first500Cyrillic += "ж";
    }
    // Too deep to walk: shown by its length, like any long text.
    const std::string deep = std::string(120000, '[') + std::string(120000, ']');
    struct Case {
        std::optional<std::string> body;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, text().nullText},
        {deep, sdk::ConfigFormat::format(text().responseLengthFormat, {240000}) + "\n" +
                   std::string(500, '[') + text().truncationMark},
        {std::string(R"({"b":[1,2],"a":"x"})"), "{\n  a: \"x\"\n  b: [1, 2]\n}"},
        {shortText, text().responseTitle + "\n" + shortText},
        {longText, sdk::ConfigFormat::format(text().responseLengthFormat, {600}) + "\n" +
                       std::string(500, 'b') + text().truncationMark},
        {cyrillic, sdk::ConfigFormat::format(text().responseLengthFormat, {600}) + "\n" +
                       first500Cyrillic + text().truncationMark},
        {std::string("\xff\xfe\x01", 3), sdk::ConfigFormat::format(text().notUtf8Format, {3})},
    };
    for (const Case& c : cases) {
        const auto body = c.body ? std::optional<std::string_view>(*c.body) : std::nullopt;
        EXPECT_EQ(printer_.descriptionOfResponse(body), c.expected);
    }
}

TEST_F(LogPrettyPrinterTest, ParametersValuesAndErrors) {
    EXPECT_EQ(printer_.descriptionOfParameters(json::object()), text().noParametersText);
    EXPECT_EQ(printer_.descriptionOfParameters(nullptr), text().noParametersText);
    EXPECT_EQ(printer_.descriptionOfValue(nullptr), text().nullText);
    EXPECT_EQ(printer_.descriptionOfValue("as is"), "as is");
    EXPECT_EQ(printer_.descriptionOfValue(2.5), "2.5");
    EXPECT_EQ(
        printer_.descriptionOfError(platform::Error{"NetworkCore", -30001, "The data is empty."}),
        text().errorCodeTitle + " -30001\n" + text().errorDescriptionTitle +
            " The data is empty.\n");
    EXPECT_EQ(printer_.descriptionOfError(std::nullopt), text().noErrorText);
}

}  // namespace
