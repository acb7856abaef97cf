#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class UrlEncoding {
  public:
    // Percent-encodes (upper-case %XX) every byte outside A-Z a-z 0-9 - . _ ~.
    static std::string urlEncoded(std::string_view text);
    // Replaces each %XX escape by its byte. Nothing when an escape is malformed or the result is
    // not valid UTF-8. "+" stays "+".
    static std::optional<std::string> percentDecoded(std::string_view text);
    // The query of a URL (after "?", up to "#"), or the text itself when it is a bare query, split
    // on "&"; each piece of exactly one "=" adds key = value with the value percent-decoded (the
    // key is kept as written). Other pieces, and pieces whose value does not decode, are skipped;
    // a later key replaces an earlier one.
    static std::map<std::string, std::string> queryParameters(std::string_view urlOrQuery);
};

}  // namespace sdk
