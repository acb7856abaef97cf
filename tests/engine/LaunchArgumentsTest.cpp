/*
 * Feeds argument lists to LaunchArguments::parse and checks the fields it fills, the launch
 * options built from them, and the messages for refused input. The help text is tested against the
 * parser itself, so an option named in the tested list has to be both documented and accepted. The
 * tests go through one helper that supplies the program name.
 */
#include "engine/LaunchArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LaunchArguments;

// Puts a program name in front, as argv[0], so the tests list only the options. The list is taken
// by value, which leaves the caller's vector unchanged by the insert. A test that doesn't look at
// the message passes null for error.
std::optional<LaunchArguments> parse(std::vector<const char*> arguments, platform::Error* error) {
    arguments.insert(arguments.begin(), "Game");
    return LaunchArguments::parse(static_cast<int>(arguments.size()), arguments.data(), error);
}

TEST(LaunchArgumentsTest, ReadsEveryOption) {
    const auto arguments =
        parse({"--script", "s.json", "--open-url", "skyharbor://promo?id=1", "--callbacks-out",
               "out.jsonl", "--headless", "--screenshots", "shots", "--first-frame-out", "frame"},
              nullptr);
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->scriptPath, std::filesystem::path("s.json"));
    EXPECT_EQ(arguments->callbacksOutPath, std::filesystem::path("out.jsonl"));
    EXPECT_EQ(arguments->screenshotDirectory, std::filesystem::path("shots"));
    EXPECT_EQ(arguments->firstFrameOutPath, std::filesystem::path("frame"));
    EXPECT_TRUE(arguments->headless);
    // The URL is not compared as a field but through launchOptions, which carries it under "url".
    EXPECT_EQ(arguments->launchOptions(), (nlohmann::json{{"url", "skyharbor://promo?id=1"}}));
}

TEST(LaunchArgumentsTest, NoArgumentsMeanNoLaunchOptions) {
    const auto arguments = parse({}, nullptr);
    ASSERT_TRUE(arguments.has_value());
    EXPECT_FALSE(arguments->scriptPath.has_value());
    EXPECT_FALSE(arguments->headless);
    EXPECT_EQ(arguments->launchOptions(), nlohmann::json::object());
}

TEST(LaunchArgumentsTest, HelpNamesEveryOptionItAcceptsAndTheEnvironment) {
    for (const char* flag : {"--help", "-h"}) {
        const auto arguments = parse({"--headless", flag}, nullptr);
        ASSERT_TRUE(arguments.has_value()) << flag;
        EXPECT_TRUE(arguments->help) << flag;
    }
    const std::string help = LaunchArguments::helpText();
    for (const char* option : {"--headless", "--script", "--screenshots", "--callbacks-out",
                               "--open-url", "--first-frame-out", "--help"}) {
        SCOPED_TRACE(option);
        // The spaces are part of the search: two before and one after match the option at its own
        // entry, such as "  --script ", and not a mention of it inside a sentence with single
        // spaces.
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos);
        std::vector<const char*> arguments = {option};
        // The other options refuse to stand alone, so they get a placeholder value; without it
        // parse would fail for a reason this test is not about.
        if (std::string(option) != "--headless" && std::string(option) != "--help") {
            arguments.push_back("value");
        }
        EXPECT_TRUE(parse(arguments, nullptr).has_value()) << "the help names what parse refuses";
    }
    for (const char* variable : {"APP_BUNDLE", "APP_CONTAINER", "DISPLAY"}) {
        EXPECT_NE(help.find(std::string("  ") + variable + " "), std::string::npos) << variable;
    }
    for (const char* step : {"\"call\"", "\"wait\"", "\"screenshot\"", "\"pause_ms\"", "\"tap\"",
                             "\"type_text\"", "\"type_file\""}) {
        EXPECT_NE(help.find(step), std::string::npos) << step;
    }
}

TEST(LaunchArgumentsTest, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    // An empty value counts as a missing one: --open-url followed by "" gives the same message as
    // --script at the end of the line.
    const std::vector<Case> cases = {
        {{"--scrpit", "s.json"}, "unknown option --scrpit"},
        {{"s.json"}, "unknown option s.json"},
        {{"--headless", "--script"}, "option --script needs a value"},
        {{"--open-url", ""}, "option --open-url needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new Error for each case, so a message left by the case before cannot satisfy the
        // check.
        platform::Error error;
        EXPECT_FALSE(parse(c.arguments, &error).has_value());
        EXPECT_EQ(error.message, c.message);
    }
}

}  // namespace
