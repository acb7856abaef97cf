/*
 * Saves PNG pictures in an album folder under the user's pictures directory, once the user has
 * allowed it. savePng() checks the usage text and the bytes, requestAuthorization() obtains the
 * decision through decision_, and write() hands the file work to queue_. The requests start on the
 * main thread, and a refusal or failure reaches the completion as an error with an empty path.
 */
#include "platform/device/PhotoLibrary.h"

#include "platform/device/BundleInfo.h"
#include "platform/device/UserDirectories.h"
#include "platform/runtime/AppContainer.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"

#include <cerrno>
#include <ctime>
#include <iostream>
#include <string_view>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Folder names stay well below every file system's name limit.
constexpr std::size_t maximumFolderNameSize = 100;
// A save gives up after this many taken names in a row.
constexpr unsigned maximumNameAttempts = 1000;

Error photoError(PhotoLibrary::ErrorCode code, std::string message) {
    return Error{PhotoLibrary::errorDomain, static_cast<long>(code), std::move(message)};
}

// Empty text is blank too, since nothing is found in it.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The signature, then the header chunk's length and type, as every PNG begins.
bool isPng(std::string_view bytes) {
    // The explicit length is needed because the literal contains zero bytes, where a plain pointer
    // would end. It is 8 bytes of signature, 4 of length and 4 of type. Nothing after them is
    // checked.
    static constexpr std::string_view start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    return bytes.starts_with(start);
}

// The text as one folder name: no separators or control characters, not
// hidden, not "." or "..", bounded in size without cutting a UTF-8 sequence.
// Empty when nothing usable is left.
std::string safeFolderName(std::string name) {
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes above 0x7f pass, so names in UTF-8 stay readable.
        if (c == '/' || byte < 0x20 || byte == 0x7f) {
            c = '_';
        }
    }
    if (name.size() > maximumFolderNameSize) {
        std::size_t end = maximumFolderNameSize;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one
        // starts. With 34 characters of three bytes (102 bytes), byte 100 is inside the last one;
        // the cut moves to 99 and 33 whole characters remain.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) {
            --end;
        }
        name.resize(end);
    }
    // " .My App " becomes "My App". A name of only dots and spaces has no first match, so erase()
    // removes it all.
    name.erase(0, name.find_first_not_of(" ."));
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The names the app goes by, the most readable first.
std::vector<std::string> appNames() {
    const BundleInfo info = BundleInfo::main();
    // Missing entries stay in the list as empty strings; both users of the list skip them.
    return {info.string("CFBundleDisplayName").value_or(""), info.bundleName(),
            AppContainer::applicationIdentifier()};
}

// This is the name shown in the question, so it is not altered as a folder name is. It is empty
// when all the names are blank.
std::string appName() {
    for (const auto& name : appNames()) {
        if (!isBlank(name)) {
            return name;
        }
    }
    return {};
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // With a four-digit year the text takes 15 characters, well within the buffer.
    char text[32];
    const auto size = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, size);
}

}  // namespace

PhotoLibrary::PhotoLibrary()
    : decision_("PhotoLibrary", "photos.json", {"notDetermined", "denied", "authorized"},
                answerDefaultsKey) {}

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary instance;
    return instance;
}

// A name that leaves nothing usable, such as "..", gives way to the next one, and "app" is the
// last resort. The folder therefore never falls back to the pictures directory itself.
fs::path PhotoLibrary::albumFolder() {
    for (const auto& name : appNames()) {
        if (auto folder = safeFolderName(name); !folder.empty()) {
            return UserDirectories::pictures() / folder;
        }
    }
    return UserDirectories::pictures() / "app";
}

// The key for adding pictures is preferred to the general one. A blank text counts as missing.
std::optional<std::string> PhotoLibrary::usageDescription() {
    const BundleInfo info = BundleInfo::main();
    for (const char* key :
         {"NSPhotoLibraryAddUsageDescription", "NSPhotoLibraryUsageDescription"}) {
        if (auto text = info.string(key); text && !isBlank(*text)) {
            return text;
        }
    }
    return std::nullopt;
}

PhotoLibrary::AuthorizationStatus PhotoLibrary::authorizationStatus() const {
    return static_cast<AuthorizationStatus>(decision_.status());
}

// Each request copies the prompt it uses, so a change here affects later requests and not a
// question already showing.
void PhotoLibrary::setPrompt(Prompt prompt) {
    prompt_ = std::move(prompt);
}

void PhotoLibrary::requestAuthorization(AuthorizationCompletion completion) {
    platform::assertMainThread();
    // This check comes before the kept decision is consulted, so without a usage text the result
    // is notDetermined even if the user decided earlier.
    auto reason = usageDescription();
    if (!reason) {
        // Asking without saying why is not allowed; the question is not shown.
        std::cerr
            << "PhotoLibrary: the bundle's Info.json has no NSPhotoLibraryAddUsageDescription;"
               " photo access is not asked for\n";
        // Posting keeps this path like the others: the completion never runs inside the call.
        MainLoop::shared().post([completion = std::move(completion)] {
            completion(AuthorizationStatus::notDetermined);
        });
        return;
    }
    // Without a prompt the question stays empty, which makes decision_ take its answer from the
    // user default.
    PermissionDecision::Question question;
    if (prompt_) {
        // The lambda owns copies of the prompt and the texts, because the question may be answered
        // long after this function returns.
        question = [prompt = prompt_, shown = Question{appName(), std::move(*reason)}](
                       PermissionDecision::Answer answer) {
            prompt(shown, [answer = std::move(answer)](AuthorizationStatus status) {
                answer(static_cast<int>(status));
            });
        };
    }
    decision_.request([completion = std::move(completion)](
                          int status) { completion(static_cast<AuthorizationStatus>(status)); },
                      question);
}

void PhotoLibrary::savePng(std::string png, SaveCompletion completion) {
    platform::assertMainThread();
    // `fail` moves the completion out of the enclosing function, so it can be used once and each
    // use must be followed by a return.
    const auto fail = [&completion](ErrorCode code, std::string message) {
        MainLoop::shared().post(
            [completion = std::move(completion), error = photoError(code, std::move(message))] {
                completion({error, {}});
            });
    };
    if (!usageDescription()) {
        std::cerr
            << "PhotoLibrary: the bundle's Info.json has no NSPhotoLibraryAddUsageDescription;"
               " the picture is not saved\n";
        fail(ErrorCode::missingUsageDescription,
             "the app gives no reason for adding photos (NSPhotoLibraryAddUsageDescription)");
        return;
    }
    // The bytes are checked before permission is requested, so an unusable picture does not bring
    // up the question.
    if (png.size() > maximumPictureSize || !isPng(png)) {
        fail(ErrorCode::notPng, "the picture is not a PNG image of at most 64 MiB");
        return;
    }
    // The completion is held in a std::function, whose copies copy what the lambda captured. The
    // shared pointer makes such a copy cheap, where the string itself could be 64 MiB.
    auto picture = std::make_shared<const std::string>(std::move(png));
    requestAuthorization(
        [this, picture, completion = std::move(completion)](AuthorizationStatus status) mutable {
            if (status != AuthorizationStatus::authorized) {
                completion(
                    {photoError(ErrorCode::accessDenied, "the user has not allowed adding photos"),
                     {}});
                return;
            }
            write(picture, std::move(completion));
        });
}

void PhotoLibrary::write(std::shared_ptr<const std::string> png, SaveCompletion completion) {
    // The folder is worked out during capture, before the work is handed to queue_. `this` is
    // captured as a plain pointer, so the library object must outlive the queued work.
    auto work = [this, png, folder = albumFolder()]() -> SaveResult {
        // One time stamp serves all attempts; only the number changes between them.
        const std::string stamp = timeStamp();
        for (unsigned attempt = 0; attempt < maximumNameAttempts; ++attempt) {
            std::string name = stamp;
            name += '-';
            // The number goes up on each attempt and is not reset per save, so two saves in the
            // same second get different names.
            name += std::to_string(nextNumber_++);
            name += ".png";
            const fs::path file = folder / name;
            // Owner-only: the pictures may show account details.
            const auto error = AtomicFile::create(file, *png, AtomicFile::Mode::secret);
            if (!error) {
                return {std::nullopt, file};
            }
            // Only a taken name is worth another try: if "-7.png" exists, "-8.png" is next. Other
            // errors, such as a full disk, end the save at once.
            if (error->code != EEXIST) {
                std::cerr << "PhotoLibrary: " << error->message << "\n";
                return {photoError(ErrorCode::writeFailed, error->message), {}};
            }
        }
        // Reached only after 1000 taken names in a row.
        std::string message = "no free file name in ";
        message += folder.string();
        std::cerr << "PhotoLibrary: " << message << "\n";
        return {photoError(ErrorCode::writeFailed, std::move(message)), {}};
    };
    queue_.asyncThenMain<SaveResult>(std::move(work), std::move(completion));
}

}  // namespace platform
