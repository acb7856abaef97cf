#pragma once

#include "platform/runtime/Error.h"

#include <string>

namespace platform::store {

// The domain of every error the store reports.
inline constexpr const char* storeErrorDomain = "platform.store";

// The store's error codes.
enum class StoreErrorCode : long {
    unknown = 0,
    clientInvalid = 1,
    paymentCancelled = 2,
    paymentInvalid = 3,
    paymentNotAllowed = 4,
    productNotAvailable = 5,
    networkConnectionFailed = 7,
    // The user dismissed the sign-in that a receipt refresh asked for.
    refreshCancelled = 16,
};

inline Error storeError(long code, std::string message) {
    return Error{storeErrorDomain, code, std::move(message)};
}

inline Error storeError(StoreErrorCode code, std::string message) {
    return storeError(static_cast<long>(code), std::move(message));
}

}  // namespace platform::store
