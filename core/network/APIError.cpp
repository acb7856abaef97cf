#include "core/network/APIError.h"

#include <cstdlib>

#include "foundation/SDKConfig.h"

namespace sdk {

platform::Error APIError::make(long code, std::string message) {
    return {SDKConfig::shared().strings().apiErrorDomain.value_or(""), code, std::move(message)};
}

platform::Error APIError::serverError(std::string message) {
    const auto& code = SDKConfig::shared().strings().retryErrorCode;
    return make(code ? std::strtol(code->c_str(), nullptr, 10) : 0, std::move(message));
}

}  // namespace sdk
