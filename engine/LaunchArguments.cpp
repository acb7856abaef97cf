#include "engine/LaunchArguments.h"

#include <string_view>

namespace engine {
namespace {

constexpr const char* errorDomain = "engine.arguments";

}  // namespace

std::optional<LaunchArguments> LaunchArguments::parse(int argc, const char* const* argv,
                                                      platform::Error* error) {
    LaunchArguments arguments;
    auto fail = [&](std::string message) -> std::optional<LaunchArguments> {
        if (error != nullptr) {
            *error = {errorDomain, 1, std::move(message)};
        }
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--headless") {
            arguments.headless = true;
            continue;
        }
        const bool takesValue = option == "--open-url" || option == "--script" ||
                                option == "--callbacks-out" || option == "--screenshots";
        if (!takesValue) {
            return fail("unknown option " + std::string(option));
        }
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            return fail("option " + std::string(option) + " needs a value");
        }
        const std::string value = argv[++i];
        if (option == "--open-url") {
            arguments.openURL = value;
        } else if (option == "--script") {
            arguments.scriptPath = value;
        } else if (option == "--callbacks-out") {
            arguments.callbacksOutPath = value;
        } else {
            arguments.screenshotDirectory = value;
        }
    }
    return arguments;
}

nlohmann::json LaunchArguments::launchOptions() const {
    nlohmann::json options = nlohmann::json::object();
    if (openURL) {
        options["url"] = *openURL;
    }
    return options;
}

}  // namespace engine
