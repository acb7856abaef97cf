/*
 * Lets copies of a reply share one State, whose give() is the single way to the callback for
 * accept(), dismiss() and the destructor.
 */
#include "platform/web/ScriptDialogReply.h"

namespace platform {

struct ScriptDialogReply::State {
    Answer answer;

    void give(bool accepted, const std::string& text) {
        if (answer) {
            // Cleared before the call so a re-entrant answer is ignored.
            Answer once = std::move(answer);
            answer = nullptr;
            once(accepted, text);
        }
    }

    ~State() { give(false, {}); }
};

ScriptDialogReply::ScriptDialogReply(Answer answer) : state_(std::make_shared<State>()) {
    state_->answer = std::move(answer);
}

void ScriptDialogReply::accept(const std::string& text) {
    state_->give(true, text);
}

void ScriptDialogReply::dismiss() {
    state_->give(false, {});
}

// An emptied callback is the only mark of an answer, so a reply built with an empty one counts as
// answered from the start.
bool ScriptDialogReply::isAnswered() const {
    return !state_->answer;
}

}  // namespace platform
