#pragma once

#include "platform/device/PermissionDecision.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Whether the user lets the app track them across other companies' apps. The
// decision is kept in the container (Library/Device/tracking.json) and asked
// for at most until it is made. Main thread.
class TrackingAuthorization {
  public:
    enum class Status { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
    using Completion = std::function<void(Status)>;
    // Shows the question and calls `answer` once, with the user's decision or
    // NotDetermined when the question went away unanswered.
    using Prompt = std::function<void(Completion answer)>;

    // The user default that answers the question while no prompt is installed:
    // "authorized", "denied" or "restricted"; anything else (or nothing) is
    // taken as an unanswered question.
    static constexpr const char* answerDefaultsKey = "TrackingAuthorizationAnswer";

    static TrackingAuthorization& shared();

    // The decision kept for the current container; NotDetermined when none is.
    Status status() const;

    // With a decision kept, reports it; otherwise asks through the prompt,
    // keeps the answer when it is a decision, and reports it. Requests made
    // while the question is showing share its answer. The completion always
    // runs later, on the main loop.
    void requestAuthorization(Completion completion);

    // Installs the prompt (the UI layer, or a test); nothing goes back to the
    // user-defaults answer.
    void setPrompt(Prompt prompt);

    static std::string statusName(Status status);
    static std::optional<Status> statusFromName(const std::string& name);

  private:
    TrackingAuthorization();

    PermissionDecision decision_;
    Prompt prompt_;
};

}  // namespace platform
