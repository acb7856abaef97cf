#pragma once

#include "platform/device/PermissionDecision.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SerialQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The user's photo library: PNG pictures in a folder named for the app inside
// the user's pictures folder (UserDirectories::pictures()). Adding pictures
// needs the user's permission, asked once per container, and the bundle's
// reason for asking (Info.json NSPhotoLibraryAddUsageDescription, or
// NSPhotoLibraryUsageDescription). Main thread.
class PhotoLibrary {
  public:
    enum class AuthorizationStatus { notDetermined = 0, denied = 1, authorized = 2 };

    static constexpr const char* errorDomain = "platform.photos";
    enum class ErrorCode {
        missingUsageDescription = 1,  // the bundle gives no reason for asking
        accessDenied = 2,             // the user refused, or left the question unanswered
        notPng = 3,                   // the bytes are not a PNG picture, or too large
        writeFailed = 4,              // the picture could not be written
    };

    // The largest picture taken, in bytes.
    static constexpr std::size_t maximumPictureSize = 64 * 1024 * 1024;

    // The user default that answers the question while no prompt is installed:
    // "authorized" or "denied"; anything else (or nothing) leaves it unanswered.
    static constexpr const char* answerDefaultsKey = "PhotoLibraryAuthorizationAnswer";

    // What the permission question shows: a two-button alert naming the app,
    // with the bundle's reason as its message.
    struct Question {
        std::string appName;
        std::string usageDescription;
    };
    using AuthorizationCompletion = std::function<void(AuthorizationStatus)>;
    // Shows the question and calls `answer` once (from any thread) with the
    // user's decision, or NotDetermined when it went away unanswered.
    using Prompt = std::function<void(const Question& question, AuthorizationCompletion answer)>;

    // On success `error` is empty and `file` names the new picture.
    struct SaveResult {
        std::optional<Error> error;
        std::filesystem::path file;
    };
    using SaveCompletion = std::function<void(const SaveResult&)>;

    static PhotoLibrary& shared();

    // The decision kept for the current container.
    AuthorizationStatus authorizationStatus() const;

    // With a decision kept, reports it; otherwise asks through the prompt (or
    // the user default) and keeps a decision. Without a usage description
    // nothing is asked and NotDetermined is reported. The completion always runs
    // later, on the main loop.
    void requestAuthorization(AuthorizationCompletion completion);

    // Installs the prompt (the UI layer, or a test); nothing goes back to the
    // user-default answer.
    void setPrompt(Prompt prompt);

    // Adds the PNG picture as a new file (owner-only, written crash-safe, never
    // over another) after asking for permission if it is not decided yet. A
    // missing usage description, a refusal or bytes that are not a PNG write
    // nothing. The completion runs later, on the main loop.
    void savePng(std::string png, SaveCompletion completion);

    // The folder pictures go to: the pictures folder / the app's display name
    // (or bundle name, or identifier) made safe as one folder name.
    static std::filesystem::path albumFolder();
    // The bundle's reason for adding photos; nothing when it gives none.
    static std::optional<std::string> usageDescription();

  private:
    PhotoLibrary();
    void write(std::shared_ptr<const std::string> png, SaveCompletion completion);

    PermissionDecision decision_;
    Prompt prompt_;
    SerialQueue queue_{"PhotoLibrary"};
    unsigned nextNumber_ = 1;  // the queue's own: numbers this process's pictures
};

}  // namespace platform
