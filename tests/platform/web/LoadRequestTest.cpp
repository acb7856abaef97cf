/*
 * Runs a table of addresses and headers through validationError(), which gives nothing for a good
 * request and an invalidRequest error for a bad one.
 */
#include <gtest/gtest.h>

#include "platform/web/LoadRequest.h"
#include "platform/web/WebViewError.h"

using platform::LoadRequest;

TEST(LoadRequestTest, ValidatesAddressAndHeaders) {
    struct Case {
        std::string url;
        std::string name;
        std::string value;
        bool valid;
    };
    // An empty value is allowed, but an empty name is not. Line breaks and zero bytes are refused;
    // the strings holding a zero byte are given an explicit length, since they would otherwise end
    // at it and look valid.
    const std::vector<Case> cases = {
        {"http://127.0.0.1/", "X-Token", "abc def", true},
        {"http://127.0.0.1/", "X_Tok.en~!", "", true},
        {"", "X-Token", "abc", false},
        {"http://127.0.0.1/", "", "abc", false},
        {"http://127.0.0.1/", "X Token", "abc", false},
        {"http://127.0.0.1/", "X-Token:", "abc", false},
        {"http://127.0.0.1/", "X-Token", "abc\r\nSet-Cookie: x=1", false},
        {"http://127.0.0.1/", "X-Token", "abc\ndef", false},
        {"http://127.0.0.1/", "X-Token", std::string("ab\0c", 4), false},
        {"http://127.0.0.1/", std::string("X\0Y", 3), "abc", false},
    };
    for (const auto& c : cases) {
        LoadRequest request;
        request.url = c.url;
        request.headers = {{c.name, c.value}};
        const auto error = request.validationError();
        // The inputs are printed on failure because the loop alone would not show which row broke.
        EXPECT_EQ(!error, c.valid) << c.url << " " << c.name << " " << c.value;
        if (error) {
            EXPECT_EQ(error->domain, platform::WebViewError::domain);
            EXPECT_EQ(error->code, platform::WebViewError::invalidRequest);
        }
    }
}
