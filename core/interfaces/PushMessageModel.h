#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// One push message as the push channel reads it; which fields a message carries depends on
// its type.
struct PushMessageModel {
    std::optional<std::string> type;
    // The alert's message; the marquee's text.
    std::optional<std::string> text;
    // Marquee: how many items the message adds.
    long repeatCount = 0;
    // Marquee: points below the top safe-area inset of the game's window.
    double topOffset = 0;
    // Marquee: seconds an item takes to cross.
    double scrollDuration = 0;
    double backgroundAlpha = 0;
    // Hex colours.
    std::optional<std::string> backgroundColor;
    std::optional<std::string> textColor;
    double fontSize = 0;
    std::optional<std::string> extraText;
    // Marquee: opened when an item is tapped.
    std::optional<std::string> linkURL;
    // Alert buttons, as they came.
    nlohmann::json buttons;
    std::optional<std::string> title;
    // Link message: compared with the configured web-page mode.
    std::optional<std::string> action;
    std::optional<std::string> url;
    // Disconnect message: seconds until the connection data is fetched again.
    long reconnectDelay = 0;

    static const FieldTable<PushMessageModel>& fields();
    // The configured key map, CoreStringTable::pushMessageKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
