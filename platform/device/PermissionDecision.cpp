/*
 * Keeps one user decision in a small JSON file and shares one question among the requests that
 * wait for it. request() first looks for a kept decision, then queues the completion and asks; the
 * answer is posted to the main loop, where finish() stores it and runs the queue. The number
 * question_ ties an answer to the question it belongs to.
 */
#include "platform/device/PermissionDecision.h"

#include "platform/device/DeviceStorage.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace platform {

PermissionDecision::PermissionDecision(std::string owner, std::string fileName,
                                       std::vector<std::string> statusNames,
                                       std::string answerDefaultsKey)
    : owner_(std::move(owner)),
      fileName_(std::move(fileName)),
      statusNames_(std::move(statusNames)),
      answerDefaultsKey_(std::move(answerDefaultsKey)) {}

std::string PermissionDecision::file() const {
    return (deviceStorageFolder() / fileName_).string();
}

// at() throws std::out_of_range for a number without a name, so check the range first, as finish()
// does.
const std::string& PermissionDecision::statusName(int status) const {
    return statusNames_.at(static_cast<std::size_t>(status));
}

std::optional<int> PermissionDecision::statusFromName(const std::string& name) const {
    for (std::size_t i = 0; i < statusNames_.size(); ++i) {
        if (name == statusNames_[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// A file that cannot be read is silently 0; one that is read but holds no known status name is
// logged and also gives 0.
int PermissionDecision::status() const {
    const auto path = file();
    const auto text = AtomicFile::read(path);
    if (!text) {
        return 0;
    }
    const auto parsed = BoundedJson::parse(*text);
    if (const auto* decision = std::get_if<nlohmann::json>(&parsed)) {
        if (const auto name = textAt(*decision, "status")) {
            if (const auto status = statusFromName(*name)) {
                return *status;
            }
        }
    }
    // This is null when the text parsed but held no known name; that case and faults other than
    // tooDeep share the general message.
    const auto* fault = std::get_if<BoundedJson::Fault>(&parsed);
    std::cerr << owner_ << ": " << path << " "
              << (fault && *fault == BoundedJson::Fault::tooDeep ? BoundedJson::describe(*fault)
                                                                 : "holds no decision")
              << "; treating it as not determined\n";
    return 0;
}

void PermissionDecision::request(Answer completion, const Question& question) {
    // The file is read again for each request, so once it is removed the next request asks anew.
    if (const int decided = status(); decided != 0) {
        MainLoop::shared().post(
            [completion = std::move(completion), decided] { completion(decided); });
        return;
    }
    waiting_.push_back(std::move(completion));
    // The completion is queued before this test, so a later caller still gets the shared answer,
    // though its own `question` is not used.
    if (waiting_.size() > 1) {
        return;  // the question is already showing
    }
    auto answer = [this, asked = ++question_](int status) {
        // The answer may come from any thread, and only its first call counts.
        MainLoop::shared().post([this, asked, status] { finish(asked, status); });
    };
    if (question) {
        question(answer);
    } else {
        // The answer is given at once here, but it still goes through the post above, so no
        // completion runs inside request().
        answerFromDefaults(answer);
    }
}

void PermissionDecision::finish(unsigned question, int answer) {
    // A second answer to question 1 finds waiting_ empty or, if question 2 is already showing,
    // differs from question_. Either way it is dropped.
    if (question != question_ || waiting_.empty()) {
        return;
    }
    // This must come before statusName(), which would throw for such a number.
    if (answer < 0 || static_cast<std::size_t>(answer) >= statusNames_.size()) {
        std::cerr << owner_ << ": the question was answered with unknown status " << answer
                  << "; treating it as unanswered\n";
        answer = 0;
    }
    // An unanswered question is not written, so the next request can ask again.
    if (answer != 0) {
        const nlohmann::json decision = {{"status", statusName(answer)}};
        // If the write fails, the waiting callers still get the answer.
        if (const auto error = AtomicFile::write(file(), decision.dump())) {
            std::cerr << owner_ << ": cannot keep the decision: " << error->message << "\n";
        }
    }
    // The queue is emptied before any completion runs, because a completion may call request() and
    // add to waiting_ during the loop.
    auto completions = std::move(waiting_);
    waiting_.clear();
    for (const auto& completion : completions) {
        completion(answer);
    }
}

// A missing default or an unknown name counts as unanswered.
void PermissionDecision::answerFromDefaults(const Answer& answer) const {
    const auto configured = UserDefaults::standard().getString(answerDefaultsKey_);
    const auto status = configured ? statusFromName(*configured) : std::nullopt;
    answer(status.value_or(0));
}

}  // namespace platform
