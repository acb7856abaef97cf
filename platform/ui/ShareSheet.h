#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::ui {

// The system's share sheet: what is being shared (a picture, a line of text) over one button
// for each place it can go and a cancel button. It answers exactly once: with the place chosen,
// or nothing when cancelled. Without a person in front of it (headless runs) a test hook or the
// setting SHARE_SHEET_ANSWER=<place id>|cancel answers it instead, without showing it; an answer
// naming a place not offered cancels. Main thread.
class ShareSheet {
  public:
    struct Item {
        std::string title;
        std::string message;
        std::shared_ptr<const Image> picture;
    };
    struct Place {
        std::string id;
        std::string title;
    };
    using Completion = std::function<void(std::optional<std::string> placeId)>;

    static constexpr const char* kCancelId = "share.sheet.cancel";
    static constexpr const char* kCancelAnswer = "cancel";
    static constexpr const char* kEnvironmentSetting = "SHARE_SHEET_ANSWER";

    // The accessibility id of a place's button.
    static std::string buttonId(const std::string& placeId);

    // The completion runs on the main loop, never inside present().
    static void present(Item item, std::vector<Place> places, Completion completion);

    // The test hook: every share sheet from now on is answered so (nothing: shown and waited for).
    static void setAutomaticAnswer(std::optional<std::string> answer);
    // The hook's answer, else the setting's, else nothing.
    static std::optional<std::string> automaticAnswer();
};

}  // namespace platform::ui
