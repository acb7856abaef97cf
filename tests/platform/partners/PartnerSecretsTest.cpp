/*
 * Checks how secrets are hidden in JSON arguments, in address parameters and in plain text. A
 * masked value keeps at most four leading bytes followed by three stars, and short values keep
 * none. The cases also fix what must pass through unchanged and how deep a nested value is
 * followed.
 */
#include "platform/partners/PartnerSecrets.h"

#include <gtest/gtest.h>

namespace platform::partners {
namespace {

using json = nlohmann::json;

TEST(PartnerSecretsTest, SecretValuesAreMaskedAtAnyDepthAndTheRestIsKept) {
    // The keys vary in case and in style, and the secrets sit at the top, in a nested object and
    // in an object inside an array.
    const json given{{"user_id", "1234567890"},
                     {"token", "abcdefghijklmnopqrstuvwxyz"},
                     {"Auth_Token", "ZYXWVUTSRQPONMLKJIH"},
                     {"nonce", "short"},
                     {"client_secret", 12345},
                     {"sdk_key", "key-0123456789abcdef"},
                     {"profile", {{"name", "Ann"}, {"refreshToken", "rrrrrrrrrrrrrrrr"}}},
                     {"list", json::array({{{"password", "hunter2hunter2"}}, "plain"})},
                     {"missing_token", nullptr}};
    const json masked = PartnerSecrets::masked(given);
    EXPECT_EQ(masked["user_id"], "1234567890");
    EXPECT_EQ(masked["token"], "abcd***");
    EXPECT_EQ(masked["Auth_Token"], "ZYXW***");
    // Five characters are too few to show a prefix, and the numeric secret below has none to show,
    // so both become stars alone.
    EXPECT_EQ(masked["nonce"], "***");
    EXPECT_EQ(masked["client_secret"], "***");
    EXPECT_EQ(masked["sdk_key"], "key-***");
    EXPECT_EQ(masked["profile"]["name"], "Ann");
    EXPECT_EQ(masked["profile"]["refreshToken"], "rrrr***");
    EXPECT_EQ(masked["list"][0]["password"], "hunt***");
    EXPECT_EQ(masked["list"][1], "plain");
    // Null stays null, so a reader can still tell an absent secret from a hidden one.
    EXPECT_TRUE(masked["missing_token"].is_null());
}

TEST(PartnerSecretsTest, SecretParametersOfAddressesAreMasked) {
    const struct {
        const char* given;
        const char* masked;
    } cases[] = {
        {"game://auth?access_token=0123456789abcdef&state=7",
         "game://auth?access_token=0123***&state=7"},
        {"https://x.test/cb#nonce=abc&id_token=eyJhbGciOiJIUzI1NiJ9",
         "https://x.test/cb#nonce=***&id_token=eyJh***"},
        {"a=b&c=d", "a=b&c=d"},
        {"no parameters at all", "no parameters at all"},
        {"?token=", "?token=***"},
    };
    for (const auto& c : cases) {
        // The text is passed as a bare JSON string with no key to mark it, so the masking has to
        // come from the parameter names inside the text.
        EXPECT_EQ(PartnerSecrets::masked(json(c.given)), json(c.masked)) << c.given;
    }
}

TEST(PartnerSecretsTest, AShortPrefixNeverSplitsACharacter) {
    // "ü" is two bytes; four bytes in would cut the second "ü" in half.
    EXPECT_EQ(PartnerSecrets::maskedText("aüüüüüüüüüü"), "aü***");
}

TEST(PartnerSecretsTest, HostileNestingIsCutOffRatherThanCopied) {
    json deep = "bottom";
    for (int i = 0; i < 200; ++i) {
        // Each pass wraps the last result in one more object, giving 200 levels above the word at
        // the bottom.
        deep = json{{"level", deep}};
    }
    const json masked = PartnerSecrets::masked(deep);
    const json* level = &masked;
    int depth = 0;
    // Follows the copy down to the first value that is not an object. Finding the marker there,
    // and not the original word, shows that the copy was cut.
    while (level->is_object()) {
        level = &(*level)["level"];
        ++depth;
    }
    EXPECT_LE(depth, PartnerSecrets::kMaxDepth + 1);
    EXPECT_EQ(*level, "(nested too deeply)");
}

}  // namespace
}  // namespace platform::partners
