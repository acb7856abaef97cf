/*
 * Runs a table of HTTP statuses and answer bodies through PartnerChannel::replyFor and checks
 * which are accepted and which error the others get.
 */
#include "platform/partners/PartnerChannel.h"

#include <gtest/gtest.h>

namespace platform::partners {
namespace {

TEST(PartnerChannelTest, AnswersAreTakenOnlyAsBoundedJsonObjects) {
    // Well-formed JSON, so the row that uses it is refused for its depth and not for its syntax.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // No code means the answer is accepted. An object without "ok" passes, while "ok": false is a
    // refusal with or without a text. The last row shows that a bad status outweighs a good body.
    const struct {
        long status;
        std::string answer;
        std::optional<PartnerErrorCode> code;
    } cases[] = {
        {200, R"({"ok": true, "ad": {"id": "a1"}})", std::nullopt},
        {200, R"({"conversion": {}})", std::nullopt},
        {200, R"({"ok": false, "error": "no fill"})", PartnerErrorCode::refused},
        {200, R"({"ok": false})", PartnerErrorCode::refused},
        {200, R"([1, 2])", PartnerErrorCode::malformedAnswer},
        {200, "", PartnerErrorCode::malformedAnswer},
        {200, "{\"a\": " + deep + "}", PartnerErrorCode::malformedAnswer},
        {500, R"({"ok": true})", PartnerErrorCode::httpStatus},
    };
    for (const auto& c : cases) {
        const auto reply = PartnerChannel::replyFor(c.status, c.answer);
        if (!c.code) {
            EXPECT_FALSE(reply.error.has_value()) << c.answer;
            EXPECT_TRUE(reply.body.is_object());
        } else {
            ASSERT_TRUE(reply.error.has_value()) << c.answer;
            EXPECT_EQ(reply.error->code, static_cast<long>(*c.code)) << c.answer;
        }
    }
    EXPECT_EQ(PartnerChannel::replyFor(200, R"({"ok": false, "error": "no fill"})").error->message,
              "no fill");
}

}  // namespace
}  // namespace platform::partners
