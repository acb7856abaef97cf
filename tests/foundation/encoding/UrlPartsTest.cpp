#include <gtest/gtest.h>

#include "foundation/encoding/UrlParts.h"

namespace sdk {
namespace {

TEST(UrlPartsTest, OriginsCompareAsTheBrowserDoes) {
    struct Case {
        std::string url;
        std::string origin;
        std::string query;
    };
    const std::vector<Case> cases{
        {"http://127.0.0.1:8765/portal?page=vip", "http://127.0.0.1:8765", "page=vip"},
        {"HTTPS://Docs.Example:443/terms.txt", "https://docs.example", ""},
        {"http://user:pw@portal.example:80/#frag?x", "http://portal.example", ""},
        {"corvantis://close?all=1#end", "corvantis://close", "all=1"},
        {"mailto:help@example.org", "", ""},
        {"http://host:80x/", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parts = UrlParts::parse(c.url);
        if (c.origin.empty() && c.url.find("mailto") == std::string::npos) {
            EXPECT_FALSE(parts);
            continue;
        }
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->origin(), c.origin);
        EXPECT_EQ(parts->query, c.query);
    }
    EXPECT_FALSE(UrlParts::parse("not a link"));
    EXPECT_FALSE(UrlParts::parse("javascript"));
    EXPECT_EQ(UrlParts::parse("javascript:alert(1)")->scheme, "javascript");
}

}  // namespace
}  // namespace sdk
