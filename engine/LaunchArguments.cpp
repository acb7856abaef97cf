/*
 * Turns the command line into a LaunchArguments value, and that value into the JSON options the
 * application controller is launched with. parse() walks the arguments once, storing flags
 * directly and taking the following argument as the value of the other options. It checks words
 * only: whether a path can be read or written shows later, when the file is opened.
 */
#include "engine/LaunchArguments.h"

#include <string_view>

namespace engine {
namespace {

constexpr const char* errorDomain = "engine.arguments";

// This is a raw string, printed with its quotes and line breaks as they stand. Statuses 1 and 3
// match ScriptPlayer::Status, so a change there has to be made here too.
constexpr const char* kHelp = R"(Usage: Game [options]

Runs the game and its publisher SDK. Without a script the game waits for the player; with one it
plays the script's game calls and ends when the script does.

Options:
  --headless            no window, even when a display is present (always so without one)
  --script FILE         plays a script of game calls: a JSON array of steps, each one of
                          {"call": "init" | "login" | "logout" | "pay" | "roleReport" | "event"
                                   | "reserved" | "ignored" | "openURL" | "hostBundleValue", ...}
                          {"wait": "initResult" | "login" | "logoutResult" | "payResult"
                                   | "hostBundleValue", "timeout_ms": 10000}
                          {"screenshot": "name"}     name.png in the screenshot folder
                          {"pause_ms": 1500}         lets the game run that long
                          {"tap": "id or title", "timeout_ms": 10000}   taps the view shown
                                                     (or a web page's link or button by its text)
                          {"type_text": "text"}      types into the field being edited
                          {"type_file": "path", "timeout_ms": 10000}   types its first line
  --screenshots DIR     where the script's screenshots go (default: the working directory)
  --callbacks-out FILE  every result the game receives, one JSON line each
  --open-url URL        the URL the app is opened with
  --first-frame-out FILE  writes one line there once the window has drawn its first frame
                        (start-up measurements; nothing is written without a window)
  --help                prints this text and exits

Environment:
  APP_BUNDLE     the app bundle to run with: Info.json, Frameworks/ and the SDK's resource
                 bundle with its configuration (default: the executable's folder)
  APP_CONTAINER  the app's data folder: logs, settings, keychain, store (default:
                 $XDG_DATA_HOME/<bundle id>, else ~/.local/share/<bundle id>)
  DISPLAY        a window opens when it is set, unless --headless is given

Exit status: 0 when the game or its script ended normally, 1 when a wait timed out, 2 for bad
options or a script that cannot be read, 3 when a screenshot could not be written.
)";

}  // namespace

std::optional<LaunchArguments> LaunchArguments::parse(int argc, const char* const* argv,
                                                      platform::Error* error) {
    LaunchArguments arguments;
    // Returns the empty optional itself, so a caller can report and leave in one statement; error
    // may be null.
    auto fail = [&](std::string message) -> std::optional<LaunchArguments> {
        if (error != nullptr) {
            *error = {errorDomain, 1, std::move(message)};
        }
        return std::nullopt;
    };
    // Starts at 1 because argv[0] is the program's name. When an option is repeated, the last
    // value wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--headless") {
            arguments.headless = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this flag, so an unknown option that follows --help still
            // fails.
            arguments.help = true;
            continue;
        }
        // The whole word is compared, so "--script=a.json" is an unknown option; the value has to
        // be a separate argument.
        const bool takesValue = option == "--open-url" || option == "--script" ||
                                option == "--callbacks-out" || option == "--screenshots" ||
                                option == "--first-frame-out";
        if (!takesValue) {
            return fail("unknown option " + std::string(option));
        }
        // The count is tested first because argv[argc] is a null pointer, from which no
        // string_view may be built. An empty value is refused like a missing one.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            return fail("option " + std::string(option) + " needs a value");
        }
        // Moves i past the value. For "--script a.json --headless", i goes from 1 to 2 here and
        // the loop continues at 3, while option still refers to the earlier word.
        const std::string value = argv[++i];
        if (option == "--open-url") {
            arguments.openURL = value;
        } else if (option == "--script") {
            arguments.scriptPath = value;
        } else if (option == "--callbacks-out") {
            arguments.callbacksOutPath = value;
        } else if (option == "--first-frame-out") {
            arguments.firstFrameOutPath = value;
        } else {
            // Only --screenshots is left for this branch. A new option with a value needs its own
            // branch above as well as a place in takesValue, or its value would end up here.
            arguments.screenshotDirectory = value;
        }
    }
    return arguments;
}

const char* LaunchArguments::helpText() {
    return kHelp;
}

nlohmann::json LaunchArguments::launchOptions() const {
    // Starting from an object makes the result {} rather than null when no URL was given.
    nlohmann::json options = nlohmann::json::object();
    if (openURL) {
        options["url"] = *openURL;
    }
    return options;
}

}  // namespace engine
