#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user's language and region, from the POSIX locale environment, read
// afresh at every call. Identifiers are in the "language-REGION" form
// ("zh-CN", "en-US", or just "de").
class Locale {
  public:
    // The languages the user prefers, most preferred first, without repeats:
    // the LANGUAGE list (colon separated), then LC_ALL, LC_MESSAGES and LANG.
    // "C" and "POSIX" name no language; with none left, "en-US".
    static std::vector<std::string> preferredLanguages();
    // The locale for formats: LC_ALL, else LC_MESSAGES, else LANG; "en-US" when
    // none names a language.
    static std::string currentIdentifier();

    // "zh_CN.UTF-8", "pt_BR@euro" or "de" as "zh-CN", "pt-BR", "de"; nothing
    // for "C", "POSIX" or text that is not a locale name.
    static std::optional<std::string> identifierFromPosix(std::string_view name);
};

}  // namespace platform
