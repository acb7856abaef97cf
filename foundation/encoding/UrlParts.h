#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The pieces of an absolute URL "scheme://[user@]host[:port]/path?query#fragment" as written
// (percent escapes are kept). Text that does not start with a valid scheme and ":" gives nothing.
struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // as written, without user information or port; empty without "//"
    std::string port;    // digits, empty when the URL names none
    std::string query;   // after the first "?", up to "#"; empty when there is none
    bool hasQuery = false;

    static std::optional<UrlParts> parse(std::string_view url);

    // "scheme://host[:port]" in lower case, the scheme's default port left out; empty without a
    // host.
    std::string origin() const;
};

}  // namespace sdk
