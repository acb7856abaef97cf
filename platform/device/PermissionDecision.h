#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A permission the user decides once per container. The decision is kept in a
// file of the device folder; until one is made, each request asks through a
// question the owner shows (or, with none, through a user default that answers
// it, for headless runs). Requests made while the question is showing share its
// answer. Main thread; the object must outlive the questions it asks.
//
// Statuses are the owner's enum values as numbers, 0 meaning "not decided";
// `statusNames` holds the name each status has in the file and the user default.
class PermissionDecision {
  public:
    using Answer = std::function<void(int status)>;
    // Shows the question and calls `answer` once (from any thread) with the
    // user's decision, or 0 when the question went away unanswered.
    using Question = std::function<void(Answer answer)>;

    PermissionDecision(std::string owner, std::string fileName,
                       std::vector<std::string> statusNames, std::string answerDefaultsKey);

    // The decision kept for the current container; 0 when none is.
    int status() const;

    // With a decision kept, reports it; otherwise asks (through `question`, or
    // the user default when it is empty), keeps the answer when it is a
    // decision, and reports it. The completion always runs later, on the main loop.
    void request(Answer completion, const Question& question);

    const std::string& statusName(int status) const;
    std::optional<int> statusFromName(const std::string& name) const;

  private:
    std::string file() const;
    void finish(unsigned question, int answer);
    void answerFromDefaults(const Answer& answer) const;

    std::string owner_;
    std::string fileName_;
    std::vector<std::string> statusNames_;
    std::string answerDefaultsKey_;
    std::vector<Answer> waiting_;
    unsigned question_ = 0;  // counts the questions asked, so a late second answer is ignored
};

}  // namespace platform
