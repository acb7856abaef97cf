#include "foundation/encoding/UrlParts.h"

#include <algorithm>
#include <cctype>

namespace sdk {
namespace {

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isSchemeCharacter(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::optional<UrlParts> UrlParts::parse(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])) ||
        !std::all_of(url.begin(), url.begin() + colon,
                     [](unsigned char c) { return isSchemeCharacter(c); })) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = lowerCased(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    const std::size_t hash = rest.find('#');
    rest = rest.substr(0, hash);
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        parts.hasQuery = true;
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        std::string_view authority = rest.substr(2, rest.find('/', 2) - 2);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            authority.remove_prefix(at + 1);
        }
        const std::size_t portColon = authority.rfind(':');
        const bool bracketed = !authority.empty() && authority.back() == ']';
        if (portColon != std::string_view::npos && !bracketed) {
            parts.port = std::string(authority.substr(portColon + 1));
            authority = authority.substr(0, portColon);
            if (!std::all_of(parts.port.begin(), parts.port.end(),
                             [](unsigned char c) { return std::isdigit(c); })) {
                return std::nullopt;
            }
        }
        parts.host = std::string(authority);
    }
    return parts;
}

std::string UrlParts::origin() const {
    if (host.empty()) {
        return {};
    }
    const bool defaultPort =
        port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
    std::string text = scheme + "://" + lowerCased(host);
    if (!defaultPort) {
        text.append(":").append(port);
    }
    return text;
}

}  // namespace sdk
