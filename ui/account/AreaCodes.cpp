#include "ui/account/AreaCodes.h"

#include <algorithm>
#include <cctype>

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/ConfigEntry.h"
#include "platform/device/Locale.h"

namespace sdk {

namespace {

std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void appendUtf8(std::string& out, char32_t c) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::vector<AreaCode> AreaCodes::all() {
    return BundleResourceLoader::shared().modelsFromListFile<AreaCode>();
}

std::optional<std::string> AreaCodes::localeRegion() {
    const std::string identifier = platform::Locale::currentIdentifier();
    const std::size_t dash = identifier.rfind('-');
    if (dash == std::string::npos || dash + 1 >= identifier.size()) {
        return std::nullopt;
    }
    return identifier.substr(dash + 1);
}

std::optional<AreaCode> AreaCodes::forRegion(const std::vector<AreaCode>& codes,
                                             const std::optional<std::string>& region) {
    if (!region) {
        return std::nullopt;
    }
    const std::string wanted = lowered(*region);
    for (const AreaCode& code : codes) {
        if (code.regionCode && lowered(*code.regionCode) == wanted) {
            return code;
        }
    }
    return std::nullopt;
}

std::vector<AreaCode> AreaCodes::pickerOrder(std::vector<AreaCode> codes,
                                             const std::optional<std::string>& region) {
    std::ranges::stable_sort(codes, {},
                             [](const AreaCode& code) { return lowered(entryText(code.name)); });
    if (region) {
        const std::string wanted = lowered(*region);
        auto own = std::ranges::find_if(codes, [&](const AreaCode& code) {
            return code.regionCode && lowered(*code.regionCode) == wanted;
        });
        if (own != codes.end()) {
            std::rotate(codes.begin(), own, own + 1);
        }
    }
    return codes;
}

std::string AreaCodes::flagEmojiForRegionCode(const std::optional<std::string>& regionCode) {
    if (!regionCode || regionCode->size() != 2) {
        return {};
    }
    std::string letters;
    for (unsigned char c : *regionCode) {
        if (!std::isalpha(c) || c > 0x7F) {
            return {};
        }
        letters += static_cast<char>(std::toupper(c));
    }
    if (letters == "TW") {
        return {};
    }
    std::string flag;
    for (char c : letters) {
        appendUtf8(flag, static_cast<char32_t>(c) + 127397);
    }
    return flag;
}

bool AreaCodes::containsIgnoringCase(const std::string& text, const std::string& part) {
    return lowered(text).find(lowered(part)) != std::string::npos;
}

}  // namespace sdk
