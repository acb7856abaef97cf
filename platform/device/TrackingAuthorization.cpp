/*
 * Puts a typed face on PermissionDecision, which works with plain integers: statuses are cast on
 * the way in and out, and callbacks are wrapped to do the same. The casts hold only while the word
 * list in the constructor and the Status values keep the same order; "denied" at index 2 is
 * Status::denied.
 */
#include "platform/device/TrackingAuthorization.h"

#include "platform/runtime/MainLoop.h"

namespace platform {

// The file and the user default name the statuses by these words, in status order.
TrackingAuthorization::TrackingAuthorization()
    : decision_("TrackingAuthorization", "tracking.json",
                {"notDetermined", "restricted", "denied", "authorized"}, answerDefaultsKey) {}

TrackingAuthorization& TrackingAuthorization::shared() {
    static TrackingAuthorization instance;
    return instance;
}

// The words live in the shared instance's decision, so even this static call creates that instance
// on first use.
std::string TrackingAuthorization::statusName(Status status) {
    return shared().decision_.statusName(static_cast<int>(status));
}

std::optional<TrackingAuthorization::Status> TrackingAuthorization::statusFromName(
    const std::string& name) {
    const auto status = shared().decision_.statusFromName(name);
    return status ? std::optional(static_cast<Status>(*status)) : std::nullopt;
}

TrackingAuthorization::Status TrackingAuthorization::status() const {
    return static_cast<Status>(decision_.status());
}

void TrackingAuthorization::requestAuthorization(Completion completion) {
    platform::assertMainThread();
    PermissionDecision::Question question;
    if (prompt_) {
        // The question holds its own copy of the prompt, so a later setPrompt does not change a
        // question already handed over. With no prompt installed, question stays empty.
        question = [prompt = prompt_](PermissionDecision::Answer answer) {
            prompt(
                [answer = std::move(answer)](Status status) { answer(static_cast<int>(status)); });
        };
    }
    decision_.request([completion = std::move(completion)](
                          int status) { completion(static_cast<Status>(status)); },
                      question);
}

void TrackingAuthorization::setPrompt(Prompt prompt) {
    prompt_ = std::move(prompt);
}

}  // namespace platform
