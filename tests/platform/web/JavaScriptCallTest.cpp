/*
 * Checks how a function name and JSON arguments become a JavaScript call: the name must be a
 * dotted path of identifiers, and the arguments are spread from an ASCII JSON array, so their text
 * cannot break out into code.
 */
#include <gtest/gtest.h>

#include "platform/web/JavaScriptCall.h"

using platform::JavaScriptCall;

TEST(JavaScriptCallTest, AcceptsOnlyDottedIdentifierPaths) {
    // Empty parts, a leading digit, brackets, calls and white space are all refused, as is the
    // Unicode line separator in the last case.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"receive", true},
        {"window.bridge.receive", true},
        {"$cb_1", true},
        {"_x.$y", true},
        {"", false},
        {"a..b", false},
        {"a.", false},
        {".a", false},
        {"1a", false},
        {"a b", false},
        {"a[0]", false},
        {"alert(1);x", false},
        {"a\nb", false},
        {"f()", false},
        {"a.b\xE2\x80\xA8", false},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(JavaScriptCall(name, nlohmann::json::array()).hasValidName(), valid) << name;
    }
}

TEST(JavaScriptCallTest, ArgumentsBecomeAsciiJsonLiterals) {
    // Tries to close the call early and adds characters outside ASCII, which must come out as
    // escapes.
    const nlohmann::json hostile = "\"); window.hacked = 1; (\"\u2028</script>\u00e9";
    const JavaScriptCall call("bridge.receive", nlohmann::json::array({hostile, 3, nullptr}));
    const std::string expression = call.expression();
    EXPECT_EQ(expression.rfind("bridge.receive(...[", 0), 0u) << expression;
    for (unsigned char c : expression) {
        EXPECT_LT(c, 0x80) << expression;
    }
    // The spread array parses back to exactly the arguments given.
    const std::string literal =
        expression.substr(std::string("bridge.receive(...").size(),
                          expression.size() - std::string("bridge.receive(...)").size());
    EXPECT_EQ(nlohmann::json::parse(literal), call.arguments());
}

TEST(JavaScriptCallTest, NonArrayArgumentIsOneArgument) {
    // An object is wrapped in an array of one, while an array is taken as the argument list
    // itself.
    EXPECT_EQ(JavaScriptCall("f", nlohmann::json{{"a", 1}}).arguments(),
              nlohmann::json::array({nlohmann::json{{"a", 1}}}));
    EXPECT_EQ(JavaScriptCall("f", nlohmann::json::array({1, 2})).arguments(),
              nlohmann::json::array({1, 2}));
}

TEST(JavaScriptCallTest, InvalidUtf8InArgumentsIsReplacedNotThrown) {
    // The byte FF never occurs in valid UTF-8, and the JSON library throws on it by default when
    // writing. The literal is split so that b is not read as another hex digit.
    const JavaScriptCall call("f", nlohmann::json::array({std::string("a\xFF"
                                                                      "b")}));
    EXPECT_NO_THROW(call.expression());
}
