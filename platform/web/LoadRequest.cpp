/*
 * Checks a load request before it is sent and describes the first problem found, the URL first and
 * then the headers in order.
 */
#include "platform/web/LoadRequest.h"

#include <algorithm>
#include <cstring>

#include "platform/web/WebViewError.h"

namespace platform {

namespace {

// strchr also finds the terminating NUL of its string, so a zero byte would pass here; callers
// must rule it out first.
bool isTokenCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

Error invalid(const std::string& message) {
    return Error{WebViewError::domain, WebViewError::invalidRequest, message};
}

}  // namespace

std::optional<Error> LoadRequest::validationError() const {
    if (url.empty()) {
        return invalid("the request has no URL");
    }
    for (const auto& [name, value] : headers) {
        // "X-Id" passes, while "X Id" fails on the space.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
                return c != '\0' && isTokenCharacter(static_cast<unsigned char>(c));
            })) {
            return invalid("invalid header name \"" + name + "\"");
        }
        // The length 3 is needed: without it the string would end before the NUL, and NUL would
        // not be searched for.
        if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            return invalid("the value of header \"" + name + "\" holds a line break or NUL");
        }
    }
    return std::nullopt;
}

}  // namespace platform
