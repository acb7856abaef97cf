/*
 * Checks a URL's form, passes it to the opener in use, and brings the outcome back on the main
 * loop. The path is open, then refusal, then the subclass's openChecked; refused URLs go straight
 * to finish and never reach the subclass. Which opener shared returns depends on one process-wide
 * pointer that install sets.
 */
#include "platform/device/URLOpener.h"

#include "platform/device/SystemURLOpener.h"
#include "platform/runtime/MainLoop.h"

#include <algorithm>
#include <iostream>

namespace platform {

namespace {

// Error texts quote at most this much of a refused scheme.
constexpr std::size_t quotedSchemeSize = 32;

// An empty pointer stands for the system's opener. The static inside the function is created at
// first use, so it does not depend on the order in which globals are initialised.
std::shared_ptr<URLOpener>& installedOpener() {
    static std::shared_ptr<URLOpener> opener;
    return opener;
}

Error refused(std::string message) {
    return Error{URLOpener::errorDomain, static_cast<long>(URLOpener::ErrorCode::refused),
                 std::move(message)};
}

// Changes A to Z only, so the result does not depend on the locale.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// An http(s) URL names a host: "//" then an authority that is not empty.
bool hasAuthority(std::string_view afterScheme) {
    if (!afterScheme.starts_with("//")) {
        return false;
    }
    afterScheme.remove_prefix(2);
    return !afterScheme.empty() && afterScheme.find_first_of("/?#") != 0;
}

}  // namespace

// The byte check comes before the scheme is cut out, so the scheme quoted in the last message can
// hold only printable ASCII.
std::optional<Error> URLOpener::refusal(std::string_view url) {
    if (url.empty()) {
        return refused("the URL is empty");
    }
    if (url.size() > maximumLength) {
        std::string message = "the URL is longer than ";
        message += std::to_string(maximumLength);
        message += " bytes";
        return refused(std::move(message));
    }
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 would compare as negative; the cast keeps the
        // range test, 0x21 to 0x7e, right.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
    if (!printable) {
        return refused(
            "the URL holds white space, a control character or a byte that is not "
            "ASCII");
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) {
        return refused("the URL has no scheme");
    }
    const std::string scheme = lowercase(url.substr(0, colon));
    const auto rest = url.substr(colon + 1);
    // For mailto the rest is not looked at.
    if (scheme == "mailto" || ((scheme == "http" || scheme == "https") && hasAuthority(rest))) {
        return std::nullopt;
    }
    if (scheme == "http" || scheme == "https") {
        return refused("the web address names no host");
    }
    std::string message = "URLs of the scheme \"";
    message += scheme.substr(0, quotedSchemeSize);
    message += "\" are not opened";
    return refused(std::move(message));
}

void URLOpener::open(const std::string& url, Completion completion) {
    if (auto error = refusal(url)) {
        std::cerr << "URLOpener: refused to open a URL: " << error->message << "\n";
        finish(std::move(completion), std::move(error));
        return;
    }
    openChecked(url, std::move(completion));
}

// The completion is posted, not called, so it does not run inside open, even for a refusal. An
// empty one is dropped, since calling an empty std::function throws.
void URLOpener::finish(Completion completion, std::optional<Error> error) {
    if (!completion) {
        return;
    }
    MainLoop::shared().post(
        [completion = std::move(completion), error = std::move(error)] { completion(error); });
}

URLOpener& URLOpener::shared() {
    if (const auto& installed = installedOpener()) {
        return *installed;
    }
    // Built the first time it is needed and kept for the rest of the process, whatever is
    // installed later.
    static SystemURLOpener system;
    return system;
}

void URLOpener::install(std::shared_ptr<URLOpener> opener) {
    installedOpener() = std::move(opener);
}

}  // namespace platform
