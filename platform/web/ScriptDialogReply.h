#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The answer to a page's alert, confirm or prompt. The page waits until it is given;
// it may be given later (after an on-screen panel is tapped). Copies share one answer:
// the first accept() or dismiss() wins, and when the last copy goes away unanswered the
// dialog is dismissed, so a page is never left waiting.
class ScriptDialogReply {
  public:
    // accepted: OK / confirm true / prompt with text; otherwise cancel / false / null.
    using Answer = std::function<void(bool accepted, const std::string& text)>;

    explicit ScriptDialogReply(Answer answer);

    void accept(const std::string& text = {});
    void dismiss();
    bool isAnswered() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
