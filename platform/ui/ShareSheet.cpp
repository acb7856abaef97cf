/*
 * Offers a list of places and hands back the id of the one chosen, or nothing. An automatic answer
 * is checked first and, if there is one, is posted to the main loop without any sheet. Otherwise
 * each place becomes a button of a Sheet, and the tapped button's id is matched back to its place.
 */
#include "platform/ui/ShareSheet.h"

#include <algorithm>
#include <cstdlib>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Sheet.h"

namespace platform::ui {
namespace {

// Place "mail" gets the id "share.sheet.place.mail"; the cancel id lacks this prefix, so no place
// can collide with it.
constexpr const char* kButtonPrefix = "share.sheet.place.";

std::optional<std::string>& hookAnswer() {
    static std::optional<std::string> answer;
    return answer;
}

}  // namespace

std::string ShareSheet::buttonId(const std::string& placeId) {
    return kButtonPrefix + placeId;
}

void ShareSheet::setAutomaticAnswer(std::optional<std::string> answer) {
    hookAnswer() = std::move(answer);
}

std::optional<std::string> ShareSheet::automaticAnswer() {
    if (hookAnswer()) {
        return hookAnswer();
    }
    const char* setting = std::getenv(kEnvironmentSetting);
    // A setting that is present but empty counts as not set.
    if (!setting || !*setting) {
        return std::nullopt;
    }
    return std::string(setting);
}

void ShareSheet::present(Item item, std::vector<Place> places, Completion completion) {
    if (auto given = automaticAnswer()) {
        // "cancel" gets no special handling: like any id not among the places, it yields nothing.
        const bool offered = std::any_of(places.begin(), places.end(),
                                         [&](const Place& place) { return place.id == *given; });
        std::optional<std::string> chosen = offered ? given : std::nullopt;
        // Posted even though the answer is known, so the caller never sees its completion run
        // inside present.
        MainLoop::shared().post(
            [completion = std::move(completion), chosen] { completion(chosen); });
        return;
    }
    Sheet::Content content{
        std::move(item.title), std::move(item.message), std::move(item.picture), {}};
    for (const auto& place : places) {
        content.buttons.push_back({buttonId(place.id), place.title, Color::rgba(0.0, 0.48, 1.0)});
    }
    content.buttons.push_back({kCancelId, "Cancel", Color::darkGray()});
    Sheet::present(std::move(content),
                   [places = std::move(places),
                    completion = std::move(completion)](const std::string& tapped) {
                       for (const auto& place : places) {
                           if (tapped == buttonId(place.id)) {
                               completion(place.id);
                               return;
                           }
                       }
                       // Reached for the cancel button, whose id matches no place.
                       completion(std::nullopt);
                   });
}

}  // namespace platform::ui
