#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::partners {

// A partner's consent sheet over the app: a title, a message, and a button to go on and one to
// stop. It answers exactly once. Without a person in front of it (headless runs) a test hook or the
// setting PARTNER_SHEET_ANSWER=accept|decline answers it instead, without showing it.
class PartnerSheet {
  public:
    enum class Answer { declined = 0, accepted = 1 };
    using Completion = std::function<void(Answer)>;

    struct Content {
        std::string title;
        std::string message;
        std::string acceptTitle = "Continue";
        std::string declineTitle = "Cancel";
    };

    // Accessibility ids of the two buttons, for people driving the screen in tests.
    static constexpr const char* kAcceptId = "partner.sheet.accept";
    static constexpr const char* kDeclineId = "partner.sheet.decline";
    static constexpr const char* kEnvironmentSetting = "PARTNER_SHEET_ANSWER";

    // Main thread. The completion runs on the main loop, never inside present().
    static void present(Content content, Completion completion);

    // The test hook: every sheet from now on is answered so (nothing: shown and waited for).
    static void setAutomaticAnswer(std::optional<Answer> answer);
    // The hook's answer, else the setting's, else nothing.
    static std::optional<Answer> automaticAnswer();
    // Sheets on the screen now.
    static std::size_t shownCount();
};

}  // namespace platform::partners
