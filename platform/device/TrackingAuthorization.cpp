#include "platform/device/TrackingAuthorization.h"

#include "platform/device/DeviceStorage.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <array>
#include <iostream>

namespace platform {

namespace {

constexpr std::array<const char*, 4> statusNames = {"notDetermined", "restricted", "denied",
                                                    "authorized"};

std::filesystem::path decisionFile() {
    return deviceStorageFolder() / "tracking.json";
}

void postCompletion(const TrackingAuthorization::Completion& completion,
                    TrackingAuthorization::Status status) {
    MainLoop::shared().post([completion, status] { completion(status); });
}

}  // namespace

TrackingAuthorization& TrackingAuthorization::shared() {
    static TrackingAuthorization instance;
    return instance;
}

std::string TrackingAuthorization::statusName(Status status) {
    return statusNames.at(static_cast<std::size_t>(status));
}

std::optional<TrackingAuthorization::Status> TrackingAuthorization::statusFromName(
    const std::string& name) {
    for (std::size_t i = 0; i < statusNames.size(); ++i) {
        if (name == statusNames[i]) {
            return static_cast<Status>(i);
        }
    }
    return std::nullopt;
}

TrackingAuthorization::Status TrackingAuthorization::status() const {
    const auto file = decisionFile();
    const auto text = AtomicFile::read(file);
    if (!text) {
        return Status::NotDetermined;
    }
    const auto decision = nlohmann::json::parse(*text, nullptr, false);
    if (decision.is_object() && decision.contains("status") && decision["status"].is_string()) {
        if (const auto status = statusFromName(decision["status"].get<std::string>())) {
            return *status;
        }
    }
    std::cerr << "TrackingAuthorization: " << file.string()
              << " holds no decision; treating it as not determined\n";
    return Status::NotDetermined;
}

void TrackingAuthorization::requestAuthorization(Completion completion) {
    if (const auto decided = status(); decided != Status::NotDetermined) {
        postCompletion(completion, decided);
        return;
    }
    waiting_.push_back(std::move(completion));
    if (waiting_.size() > 1) {
        return;  // the question is already showing
    }
    auto answer = [this, question = ++question_](Status status) {
        // The answer may come from any thread, and only its first call counts.
        MainLoop::shared().post([this, question, status] { finish(question, status); });
    };
    if (prompt_) {
        prompt_(answer);
    } else {
        answerFromDefaults(answer);
    }
}

void TrackingAuthorization::setPrompt(Prompt prompt) {
    prompt_ = std::move(prompt);
}

void TrackingAuthorization::finish(unsigned question, Status answer) {
    if (question != question_ || waiting_.empty()) {
        return;
    }
    if (answer != Status::NotDetermined) {
        const nlohmann::json decision = {{"status", statusName(answer)}};
        if (const auto error = AtomicFile::write(decisionFile(), decision.dump())) {
            std::cerr << "TrackingAuthorization: cannot keep the decision: " << error->message
                      << "\n";
        }
    }
    auto completions = std::move(waiting_);
    waiting_.clear();
    for (const auto& completion : completions) {
        completion(answer);
    }
}

void TrackingAuthorization::answerFromDefaults(Completion answer) {
    const auto configured = UserDefaults::standard().getString(answerDefaultsKey);
    const auto status = configured ? statusFromName(*configured) : std::nullopt;
    answer(status.value_or(Status::NotDetermined));
}

}  // namespace platform
