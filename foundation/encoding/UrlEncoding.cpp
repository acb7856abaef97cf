#include "foundation/encoding/UrlEncoding.h"

#include "foundation/encoding/Hex.h"
#include "foundation/encoding/Utf8.h"

namespace sdk {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string_view queryOf(std::string_view urlOrQuery) {
    std::string_view text = urlOrQuery.substr(0, urlOrQuery.find('#'));
    const std::size_t question = text.find('?');
    if (question != std::string_view::npos) {
        return text.substr(question + 1);
    }
    // A URL without "?" has no query; anything else is taken as a bare query.
    return text.find("://") == std::string_view::npos ? text : std::string_view{};
}

}  // namespace

std::string UrlEncoding::urlEncoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> UrlEncoding::percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (text.size() - i < 3) {
            return std::nullopt;
        }
        const int high = Hex::digitValue(text[i + 1]);
        const int low = Hex::digitValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high << 4 | low));
        i += 2;
    }
    if (!Utf8::isValid(out)) {
        return std::nullopt;
    }
    return out;
}

std::map<std::string, std::string> UrlEncoding::queryParameters(std::string_view urlOrQuery) {
    std::map<std::string, std::string> parameters;
    std::string_view query = queryOf(urlOrQuery);
    while (true) {
        const std::size_t ampersand = query.find('&');
        const std::string_view piece = query.substr(0, ampersand);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos &&
            piece.find('=', equals + 1) == std::string_view::npos) {
            if (auto value = percentDecoded(piece.substr(equals + 1))) {
                parameters.insert_or_assign(std::string(piece.substr(0, equals)),
                                            std::move(*value));
            }
        }
        if (ampersand == std::string_view::npos) {
            break;
        }
        query.remove_prefix(ampersand + 1);
    }
    return parameters;
}

}  // namespace sdk
