// Checks the configuration we author against what the code reads: every entry of the tables,
// the arguments of every format, the pairs of entries that must agree, the images, and the
// bundle the build lays out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/AreaCode.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/ConfigFormatUses.h"
#include "foundation/config/CoreStringTable.h"
#include "foundation/config/DialogTexts.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/EndpointPaths.h"
#include "foundation/config/UIStyleConfig.h"
#include "foundation/config/UITexts.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// The authored files in the source tree, as opposed to the built copies under the bundle path
// below.
const fs::path kSource = fs::path(SDK_SOURCE_DIR) / "config";
const fs::path kResourceBundle = fs::path(SDK_APP_BUNDLE_DIR) / (std::string(SDK_TAG) + ".bundle");

// Reads a file byte for byte. A file that cannot be opened gives an empty text and no error, so
// callers notice it through a failed parse or comparison.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Parsed on the first call and kept for the whole run. Broken JSON throws here and so fails the
// test that asked. This is the plain authored file, not the scrambled copy in the bundle.
const nlohmann::json& mainFile() {
    static const nlohmann::json main = nlohmann::json::parse(fileText(kSource / "sdk-config.json"));
    return main;
}

const nlohmann::json& textsFile() {
    static const nlohmann::json texts = nlohmann::json::parse(fileText(kSource / "sdk-texts.json"));
    return texts;
}

// Gives an empty text both for a missing entry and for one that is not a text, so a check that
// compares two entries must also rule out empty ones.
std::string text(std::string_view entry) {
    const auto found = mainFile().find(entry);
    return found != mainFile().end() && found->is_string() ? found->get<std::string>() : "";
}

// A missing key map throws, while a missing field within it gives an empty text.
std::string keyMapEntry(std::string_view keyMap, std::string_view field) {
    return mainFile().at(keyMap).value(std::string(field), "");
}

// Entries that no code reads; they may stay empty.
bool isUnread(std::string_view entry) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "spareString2" passes, "mySpareString" does not.
    return entry.rfind("spareString", 0) == 0;
}

// What is wrong with the authored value of a table entry, by the field's type; empty when fine.
std::string problemOf(std::string_view entry, std::string_view typeName) {
    const auto found = mainFile().find(entry);
    // An explicit null counts as missing, the same as no entry at all.
    if (found == mainFile().end() || found->is_null()) {
        return "missing";
    }
    if (typeName == "NSString") {
        return found->is_string() && isNotEmptyValue(*found) ? "" : "not a non-empty text";
    }
    if (typeName == "double") {
        return found->is_number() ? "" : "not a number";
    }
    if (typeName == "json") {  // key maps
        if (!found->is_object() || found->empty()) {
            return "not a non-empty key map";
        }
        // The first bad key ends the check, so a map with two bad keys shows the second only once
        // the first is mended.
        for (const auto& [field, key] : found->items()) {
            if (!isNotEmptyValue(key)) {
                return "key map entry " + field + " is not a non-empty text";
            }
        }
        return "";
    }
    // A table field of a new type ends up here and fails the test until the type gets its own
    // branch above.
    return "field of unexpected type " + std::string(typeName);
}

// Works for any table whose static fields() gives items with a name and a type name. It uses
// expectations rather than assertions, so one run lists all the bad entries of a table.
template <class Table>
void expectEveryEntryAuthored(std::string_view tableName) {
    for (const auto& field : Table::fields()) {
        if (isUnread(field.name())) {
            continue;
        }
        // The problem comes back as text and is compared with an empty one, so a failure prints
        // what is wrong and not just that something is.
        const std::string problem = problemOf(field.name(), field.typeName());
        EXPECT_EQ(problem, "") << tableName << "::" << field.name();
    }
}

TEST(ConfigurationTest, EveryEntryOfTheMainFileTablesIsAuthored) {
    expectEveryEntryAuthored<CoreStringTable>("CoreStringTable");
    expectEveryEntryAuthored<UIStyleConfig>("UIStyleConfig");
}

// Splits the entry at commas without trimming: "en,fr" gives "en" and "fr", but "en, fr" would
// give " fr" with its space, and no text would be found under that code. A missing entry gives an
// empty list.
std::vector<std::string> supportedLanguages() {
    std::vector<std::string> languages;
    std::stringstream list(text("supportedLanguages"));
    for (std::string code; std::getline(list, code, ',');) {
        languages.push_back(code);
    }
    return languages;
}

template <class Texts>
void expectEveryTextInEveryLanguage(std::string_view tableName) {
    const auto languages = supportedLanguages();
    // An empty list would let the loops below pass without looking at a single text. The assertion
    // leaves only this helper, so the calling test still goes on to its next table.
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "en") << "English is the fallback";
    for (const auto& field : Texts::fields()) {
        const auto found = textsFile().find(field.name());
        // Stops at the first field without texts, because the language loop reads through this
        // iterator. Missing languages are only expected, so they are all listed.
        ASSERT_TRUE(found != textsFile().end() && found->is_object())
            << tableName << "::" << field.name() << " has no texts";
        for (const std::string& language : languages) {
            // The null default stands in for an absent language, so that case fails the
            // expectation with its name instead of throwing.
            EXPECT_TRUE(isNotEmptyValue(found->value(language, nlohmann::json())))
                << tableName << "::" << field.name() << " has no " << language << " text";
        }
    }
}

TEST(ConfigurationTest, EveryScreenTextIsAuthoredInEverySupportedLanguage) {
    expectEveryTextInEveryLanguage<UITexts>("UITexts");
    expectEveryTextInEveryLanguage<DialogTexts>("DialogTexts");
}

// Checks in both directions: each registered use must find a text that takes its arguments, and a
// text with placeholders must be registered. The names gathered in the first loop decide what the
// second one looks at.
TEST(ConfigurationTest, EveryFormatTakesTheArgumentsTheCodePasses) {
    std::set<std::string> registered;
    for (const ConfigFormatUse& use : ConfigFormatUses::all()) {
        registered.emplace(use.entry);
        const auto found = mainFile().find(use.entry);
        ASSERT_TRUE(found != mainFile().end() && found->is_string()) << use.entry << " is missing";
        // The result holds a description when the format and the arguments differ, and nothing
        // when they fit.
        const auto mismatch = ConfigFormat::mismatch(found->get<std::string>(), use.arguments);
        EXPECT_FALSE(mismatch) << use.entry << ": " << mismatch.value_or("");
    }
    // A text with a placeholder that no code registered is filled by nobody: register it or
    // write "%%" for a percent sign.
    for (const auto& [entry, value] : mainFile().items()) {
        // Looks at top-level texts only; key maps and other nested objects are passed over. An
        // empty argument list makes a placeholder show up as a mismatch.
        if (value.is_string() && !registered.contains(entry)) {
            EXPECT_FALSE(ConfigFormat::mismatch(value.get<std::string>(), ""))
                << entry << " holds a placeholder but is not among ConfigFormatUses";
        }
    }
}

TEST(ConfigurationTest, EntriesThatServeTogetherAgree) {
    // Two values that must be equal, with the reason they belong together as the failure message.
    // Several pairs may share one reason.
    struct Pair {
        std::string what;
        std::string left;
        std::string right;
    };
    // Most rows compare two entries, while some pin an entry to a literal that code relies on. The
    // open-web-page row compares lengths: a key of three letters gives 3 + 1 = 4, so a key of
    // another length fails here even though it is a valid text.
    const std::vector<Pair> pairs = {
        {"account-created screen reads what the opener writes", text("createdAccountKey"),
         text("accountNameKey")},
        {"account-created screen reads what the opener writes", text("createdPasswordKey"),
         text("passwordKey")},
        {"script handler arrives as the show-link-page action", text("primaryScriptHandlerName"),
         text("jsActionShowLinkPage")},
        {"script handler arrives as the pay action", text("secondaryScriptHandlerName"),
         text("jsActionPay")},
        {"the new-user flag is dropped before storing",
         keyMapEntry("userAccountKeyMap", "isNewUser"), text("isNewUserKey")},
        {"the login payload reads the stored user's id", keyMapEntry("userAccountKeyMap", "userId"),
         text("idKey")},
        {"the login payload reads the stored user's name",
         keyMapEntry("userAccountKeyMap", "accountName"), text("nameKey")},
        {"the login payload reads the stored user's token",
         keyMapEntry("userAccountKeyMap", "token"), text("tokenKey")},
        {"the game bridge reads the payload under id", text("idKey"), "id"},
        {"the game bridge reads the payload under name", text("nameKey"), "name"},
        {"the game bridge reads the payload under token", text("tokenKey"), "token"},
        {"login methods get their id under nameKey", keyMapEntry("loginMethodKeyMap", "name"),
         text("nameKey")},
        {"the open-web-page action drops \"<urlKey>=\", four characters",
         std::to_string(text("urlKey").size() + 1), "4"},
        {"web page options carry the page under the query's URL key", text("webPageURLKey"),
         text("urlKey")},
        {"push pop-ups carry the page under the web page URL key",
         keyMapEntry("pushMessageKeyMap", "url"), text("webPageURLKey")},
        {"push messages are dispatched on their type", keyMapEntry("pushMessageKeyMap", "type"),
         text("pushMessageTypeKey")},
        {"pay channels keep the pay type under typeKey", keyMapEntry("payChannelKeyMap", "type"),
         text("typeKey")},
    };
    for (const Pair& pair : pairs) {
        // Two missing entries would both read as empty and so agree. Checking the left side is
        // enough, since the equality below then covers the right one.
        EXPECT_FALSE(pair.left.empty()) << pair.what;
        EXPECT_EQ(pair.left, pair.right) << pair.what;
    }
}

// If two entries of one group had the same value, a dispatch on that value could not tell them
// apart. The same value in two different groups is no clash.
TEST(ConfigurationTest, ValuesComparedInOneDispatchAreDistinct) {
    // These are names of entries, not their values; the values are looked up in the loop below.
    const std::vector<std::vector<std::string>> groups = {
        {"statusRedirect", "statusError", "statusSuccess", "jsActionLogout"},
        {"pushTypeBallBadge", "pushTypeMarquee", "pushTypeAlert", "pushTypeWebPopup",
         "pushTypeOpenLink", "pushTypeDisconnect", "pushTypeStoreReview"},
        {"jsActionChangePassword", "jsActionBindPhone",
         "jsActionDeleteAccount",  "jsActionLogout",
         "jsActionOpenLink",       "jsActionOpenWebPage",
         "jsActionCloseAll",       "jsActionCleanPendingPurchases",
         "jsActionGetUserInfo",    "jsActionRequestAccountDeletion",
         "jsActionGetPortalURL",   "jsActionGetToken",
         "jsActionOpenPage",       "jsActionSaveScreenshot",
         "jsActionClose",          "jsActionDismiss",
         "jsActionShowLinkPage",   "jsActionPay",
         "jsActionFacebookShare",  "jsActionOpenFacebookPage",
         "jsActionBindFacebook",   "jsActionFacebookFriendFinder"},
        {"loginMethodId1", "phoneKey", "loginMethodId3", "loginMethodId4", "loginMethodId5",
         "channelLoginMethodId"},
        {"smsCodeTypePhoneLogin", "smsCodeTypeBindPhone", "smsCodeTypeResetPassword"},
        {"badgeShowStatus", "badgeHideStatus", "badgeClearOnTapStatus"},
    };
    for (const auto& group : groups) {
        std::set<std::string> values;
        for (const std::string& entry : group) {
            // The insertion reports false when the value is already in the set, so the message
            // names the later entry of a clashing pair.
            EXPECT_TRUE(values.insert(text(entry)).second) << entry << " repeats another value";
        }
    }
    // The pay-type markers are found by substring search: none may contain another.
    const std::vector<std::string> markers = {
        text("payTypeAppStoreMarker"), text("payTypeWebMarker"), text("payTypeChannelMarker")};
    for (const std::string& a : markers) {
        for (const std::string& b : markers) {
            // Comparing addresses skips only a marker against itself, so two markers with equal
            // text still fail. The double loop tries both orders: with "web" and "webshop" the
            // second contains the first. An empty marker fails too, as it is found in any text.
            EXPECT_TRUE(&a == &b || a.find(b) == std::string::npos) << a << " contains " << b;
        }
    }
    // Web-bridge action names arrive as URL hosts, which URL parsers may lower-case.
    for (const std::string& entry : groups[2]) {
        // Index 2 is the group of web-bridge actions, so a group put in front of it would move
        // this check to the wrong one. A name that is already lower-case comes through
        // lower-casing unchanged; a missing entry is empty and does not match.
        EXPECT_TRUE(std::regex_match(text(entry), std::regex("[a-z0-9_]+"))) << entry;
    }
}

// A path is found in two steps: the field's name gives the server's key, and that key gives the
// path. The test walks the fields first, then goes back from the key map to the fields.
TEST(ConfigurationTest, TheServerGivesAPathForEveryEndpoint) {
    const nlohmann::json& keyMap = mainFile().at("endpointPathsKeyMap");
    const nlohmann::json& paths = mainFile().at("serverEndpointPaths");
    std::set<std::string> mapped;
    for (const auto& field : EndpointPaths::fields()) {
        mapped.emplace(field.name());
        ASSERT_TRUE(keyMap.contains(field.name())) << field.name() << " has no key";
        const std::string key = keyMap.at(field.name()).get<std::string>();
        // A key without a path gives an empty text, in which the prefix is not found, so a missing
        // path and one outside "/api/" fail alike.
        EXPECT_EQ(paths.value(key, "").rfind("/api/", 0), 0u) << field.name() << " under " << key;
    }
    for (const auto& [field, key] : keyMap.items()) {
        EXPECT_TRUE(mapped.contains(field)) << field << " is not a field of EndpointPaths";
    }
    // The counts differ when the server lists a path that no field asks for, or when two fields
    // share one key.
    EXPECT_EQ(paths.size(), keyMap.size());
}

TEST(ConfigurationTest, TheAppInformationNamesTheSdkSchemeAndThePhotoUsage) {
    const auto info = nlohmann::json::parse(fileText(kSource / "Info.json"));
    std::set<std::string> schemes;
    for (const auto& type : info.at("CFBundleURLTypes")) {
        for (const auto& scheme : type.at("CFBundleURLSchemes")) {
            schemes.insert(scheme.get<std::string>());
        }
    }
    // The names looked for come from the main file, so changing the scheme or the usage key there
    // without changing Info.json fails here.
    EXPECT_TRUE(schemes.contains(text("sdkSchemePrefix")));
    EXPECT_TRUE(info.contains(text("photoLibraryUsageKey")));
    for (const char* key : {"CFBundleIdentifier", "CFBundleDisplayName",
                            "CFBundleShortVersionString", "CFBundleVersion"}) {
        EXPECT_TRUE(isNotEmptyValue(info.value(key, nlohmann::json()))) << key;
    }
}

TEST(ConfigurationTest, EveryImageTheConfigurationNamesIsAPngInTheBundle) {
    // The pattern must match the whole entry name, and the login icons take exactly one digit:
    // "loginMethodIcon7" is checked, "loginMethodIcon10" would not be.
    const std::regex imageEntry("(.*ImageName|.*IconName|loginMethodIcon[0-9]|.*SymbolName)");
    int images = 0;
    for (const auto& [entry, value] : mainFile().items()) {
        if (!std::regex_match(entry, imageEntry)) {
            continue;
        }
        std::string name = value.get<std::string>();
        // A name with a dot is taken as a full file name; "gear" becomes "gear.png".
        if (name.find('.') == std::string::npos) {
            name += ".png";  // system symbols ship as images of the same name
        }
        ++images;
        // The same name must be found in the authored images and in the built bundle, so an image
        // the build leaves out is noticed.
        for (const fs::path& folder : {kSource / "images", kResourceBundle}) {
            const std::string bytes = fileText(folder / name);
            // These eight bytes are the signature every PNG file starts with. A missing file reads
            // as empty and fails the same comparison.
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << entry << ": " << folder / name;
        }
    }
    // An entry renamed so that the pattern no longer matches would drop out of the loop unnoticed;
    // the exact count catches it. Adding or removing an image entry means changing this number.
    EXPECT_EQ(images, 19);
}

TEST(ConfigurationTest, TheAreaCodeListMapsToCompleteEntries) {
    const auto list = nlohmann::json::parse(fileText(kSource / text("listFileName")));
    const auto codes = modelsFromJson<AreaCode>(list).value();
    // Stops the test when the list is too short, before its entries are looked at.
    ASSERT_GE(codes.size(), 50u);
    std::set<std::string> regions;
    for (const AreaCode& code : codes) {
        EXPECT_TRUE(isNotEmptyText(code.name));
        // An absent code becomes an empty text, which neither pattern accepts. Area codes are
        // digits only: "44" passes, "+44" does not.
        EXPECT_TRUE(std::regex_match(code.regionCode.value_or(""), std::regex("[A-Z]{2}")));
        EXPECT_TRUE(std::regex_match(code.areaCode.value_or(""), std::regex("[0-9]{1,4}")));
        // Only regions must be unique. Area codes may repeat, as the United States and Canada
        // share 1.
        EXPECT_TRUE(regions.insert(code.regionCode.value_or("")).second) << *code.regionCode;
    }
}

TEST(ConfigurationTest, TheBuiltBundleHoldsTheMainFileScrambledAndTheRestAsAuthored) {
    const std::string scrambled = fileText(kResourceBundle / "sdk-config.json");
    // With exceptions turned off, a failed parse gives a discarded value. This proves that the
    // file in the bundle is not plain JSON, which the decoding below would not show by itself.
    EXPECT_TRUE(nlohmann::json::parse(scrambled, nullptr, false).is_discarded());
    const auto decoded = KeyPrefixedXor::decodedJson(
        {reinterpret_cast<const std::uint8_t*>(scrambled.data()), scrambled.size()});
    ASSERT_TRUE(decoded);
    // Compares parsed values, so spacing and key order in the two files do not matter here.
    EXPECT_EQ(*decoded, mainFile());
    EXPECT_EQ(fileText(fs::path(SDK_APP_BUNDLE_DIR).parent_path() / "config" / "sdk-config.json"),
              fileText(kSource / "sdk-config.json"))
        << "the plain development copy";
    // These files go into the bundle unscrambled, so they are compared byte for byte.
    for (const std::string& name : {text("textsFileName"), text("listFileName")}) {
        EXPECT_EQ(fileText(kResourceBundle / name), fileText(kSource / name)) << name;
    }
    EXPECT_EQ(fileText(fs::path(SDK_APP_BUNDLE_DIR) / "Info.json"),
              fileText(kSource / "Info.json"));
}

// Runs the scrambler through the shell and gives its exit code, or -1 when it did not exit
// normally. The quotes keep a path with spaces in one piece; the paths passed in must hold no
// single quote themselves.
int runScrambler(const fs::path& input, const fs::path& output, const fs::path& errors) {
    const std::string command = std::string("'") + SDK_CONFIG_SCRAMBLER + "' '" + input.string() +
                                "' '" + output.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // The call returns a wait status, not the exit code, and the code may be taken out only after
    // a normal exit. A program the shell cannot find gives 127, so it is not mistaken for the
    // refusal code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigurationTest, TheScramblerRefusesBrokenInputAndWritesNothing) {
    testsupport::TempDir dir;
    // All cases share this path, so a file left by one refused input would show up at once and in
    // the cases after it.
    const fs::path output = dir.path() / "out.json";
    const fs::path errors = dir.path() / "errors.txt";
    struct Case {
        std::string name;
        std::optional<std::string> input;  // nothing: no such file
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "missing or unreadable"},
        {"truncated", R"({"a": )", "not valid JSON"},
        {"array", "[1, 2]", "does not hold a JSON object"},
    };
    for (const Case& c : cases) {
        const fs::path input = dir.path() / (c.name + ".json");
        // The "missing" case writes nothing, so its path names no file. In the others the
        // temporary stream closes at the end of the statement, and the text is on disk before the
        // scrambler runs.
        if (c.input) {
            std::ofstream(input) << *c.input;
        }
        EXPECT_EQ(runScrambler(input, output, errors), 1) << c.name;
        EXPECT_FALSE(fs::exists(output)) << c.name;
        // The shell empties the error file on each run, so the text read here belongs to this case
        // alone.
        const std::string reported = fileText(errors);
        EXPECT_NE(reported.find(input.string()), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.problem), std::string::npos) << reported;
    }

    const fs::path good = dir.path() / "good.json";
    std::ofstream(good) << R"({"a": "b"})";
    // A sound input through the same output path shows that the refusals above came from the
    // inputs. The test stops on failure, as the output is read next.
    ASSERT_EQ(runScrambler(good, output, errors), 0);
    const std::string bytes = fileText(output);
    EXPECT_EQ(KeyPrefixedXor::decodedJson(
                  {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
              (nlohmann::json{{"a", "b"}}));
}

}  // namespace
}  // namespace sdk
