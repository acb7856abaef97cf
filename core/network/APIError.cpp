#include "core/network/APIError.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/CoreStringTable.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {

platform::Error APIError::make(long code) {
    using Text = std::optional<std::string> CoreStringTable::*;
    static constexpr std::array<std::pair<long, Text>, 5> texts{{
        {kUnknownStatus, &CoreStringTable::unknownStatusErrorText},
        {kTooManyRedirects, &CoreStringTable::tooManyRedirectsErrorText},
        {kEncodingFailed, &CoreStringTable::encodingFailedErrorText},
        {kInvalidLoginAnswer, &CoreStringTable::invalidLoginAnswerErrorText},
        {kSessionExpired, &CoreStringTable::sessionExpiredErrorText},
    }};
    std::string message;
    for (const auto& [known, text] : texts) {
        if (known == code) {
            message = entryText(SDKConfig::shared().strings().*text);
        }
    }
    return make(code, std::move(message));
}

platform::Error APIError::make(long code, std::string message) {
    return {entryText(SDKConfig::shared().strings().apiErrorDomain), code, std::move(message)};
}

platform::Error APIError::serverError(std::string message) {
    const auto& code = SDKConfig::shared().strings().retryErrorCode;
    return make(code ? std::strtol(code->c_str(), nullptr, 10) : 0, std::move(message));
}

}  // namespace sdk
