#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Error.h"

namespace engine {

// What the game is started with:
//   --open-url URL        the URL the app is opened with (in the launch options as "url")
//   --script FILE         a script of game calls to play (see GameScript)
//   --callbacks-out FILE  every result the game receives, one JSON line each
//   --screenshots DIR     where the script's screenshots go (default: the working directory)
//   --headless            no window even when a display is present
//   --first-frame-out FILE  one line once the window has drawn its first frame
//   --help                the options and the environment (helpText()), and nothing else
// Anything else is refused, so a mistyped option does not pass unnoticed.
struct LaunchArguments {
    std::optional<std::string> openURL;
    std::optional<std::filesystem::path> scriptPath;
    std::optional<std::filesystem::path> callbacksOutPath;
    std::optional<std::filesystem::path> firstFrameOutPath;
    std::filesystem::path screenshotDirectory = ".";
    bool headless = false;
    bool help = false;

    // What `Game --help` prints.
    static const char* helpText();

    // Nothing, with error set, for an unknown option or one missing its value.
    static std::optional<LaunchArguments> parse(int argc, const char* const* argv,
                                                platform::Error* error);

    // The launch options handed to the application controller.
    nlohmann::json launchOptions() const;
};

}  // namespace engine
