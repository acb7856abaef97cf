/*
 * Gets a consent answer from a sheet with two buttons or, when an automatic answer exists, from a
 * task posted to the main loop. present() looks the automatic answer up each time, so a changed
 * hook affects later sheets and not one already on the screen.
 */
#include "platform/partners/PartnerSheet.h"

#include <cstdlib>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Sheet.h"

namespace platform::partners {
namespace {

std::optional<PartnerSheet::Answer>& hookAnswer() {
    static std::optional<PartnerSheet::Answer> answer;
    return answer;
}

}  // namespace

void PartnerSheet::setAutomaticAnswer(std::optional<Answer> answer) {
    hookAnswer() = answer;
}

std::optional<PartnerSheet::Answer> PartnerSheet::automaticAnswer() {
    if (hookAnswer()) {
        return hookAnswer();
    }
    const char* setting = std::getenv(kEnvironmentSetting);
    if (!setting) {
        return std::nullopt;
    }
    const std::string value = setting;
    if (value == "accept") {
        return Answer::accepted;
    }
    if (value == "decline") {
        return Answer::declined;
    }
    // Another value, such as "Accept" with a capital, counts as no setting, so the sheet is shown.
    return std::nullopt;
}

std::size_t PartnerSheet::shownCount() {
    return ui::Sheet::shownCount();
}

void PartnerSheet::present(Content content, Completion completion) {
    if (auto given = automaticAnswer()) {
        // Posted rather than called, so present() has returned before the completion runs, as with
        // a real sheet.
        MainLoop::shared().post(
            [completion = std::move(completion), given = *given] { completion(given); });
        return;
    }
    ui::Sheet::present(
        {std::move(content.title),
         std::move(content.message),
         nullptr,
         {{kAcceptId, std::move(content.acceptTitle), ui::Color::rgba(0.0, 0.48, 1.0)},
          {kDeclineId, std::move(content.declineTitle), ui::Color::darkGray()}}},
        [completion = std::move(completion)](const std::string& tapped) {
            // An id other than the accept button's counts as declined, so consent needs that exact
            // button.
            completion(tapped == kAcceptId ? Answer::accepted : Answer::declined);
        });
}

}  // namespace platform::partners
