#pragma once

#include "platform/runtime/Error.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Opens links outside the app: web pages in the user's browser, mail
// addresses in their mail program. Only http, https and mailto URLs are opened;
// any other is refused and logged. Main thread.
class URLOpener {
  public:
    static constexpr const char* errorDomain = "platform.url-opener";
    enum class ErrorCode {
        refused = 1,        // not an http, https or mailto URL of a safe form
        noHandler = 2,      // nothing on this system opens uRLs
        handlerFailed = 3,  // the program that opens URLs could not start or failed
    };
    // The longest URL opened, in bytes.
    static constexpr std::size_t maximumLength = 8192;

    // Nothing when the URL was handed on to be opened, else why not.
    using Completion = std::function<void(const std::optional<Error>& error)>;

    virtual ~URLOpener() = default;

    // Opens the URL, or refuses it (see refusal). The completion, which may be
    // empty, runs later on the main loop.
    void open(const std::string& url, Completion completion = {});

    // Why the URL is not opened; nothing when it may be: the scheme (any case)
    // is http or https with a host, or mailto, and every byte is printable
    // ASCII (no white space or control characters: anything else must be
    // percent-encoded), at most maximumLength bytes in all.
    static std::optional<Error> refusal(std::string_view url);

    // The opener installed last, or the system's (SystemURLOpener). Fetch it
    // at each use: installing another ends the life of the one installed before.
    static URLOpener& shared();
    // Replaces the shared opener (tests install a RecordingURLOpener); nullptr
    // goes back to the system's.
    static void install(std::shared_ptr<URLOpener> opener);

  protected:
    // Opens a URL that passed the checks.
    virtual void openChecked(const std::string& url, Completion completion) = 0;
    // Hands the outcome to the completion on the main loop.
    static void finish(Completion completion, std::optional<Error> error);
};

}  // namespace platform
