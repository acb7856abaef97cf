#pragma once

#include <string>

#include "platform/runtime/Error.h"

namespace sdk {

// Errors of the server API in the configured domain (CoreStringTable::apiErrorDomain). The
// server's own error status carries the configured retryErrorCode; the codes here are failures
// found on this side of the wire.
class APIError {
  public:
    // The answer's status value is none the protocol knows (or is missing).
    static constexpr long kUnknownStatus = -30011;
    // The server kept redirecting the call.
    static constexpr long kTooManyRedirects = -30012;
    // The parameters could not be turned into a request body.
    static constexpr long kEncodingFailed = -30013;
    // A login answer without a user, or with an empty user id or token.
    static constexpr long kInvalidLoginAnswer = -30014;
    // The session expired and could not be renewed.
    static constexpr long kSessionExpired = -30015;

    // The error of one of the codes above, with its configured text.
    static platform::Error make(long code);
    // The server's error status: the configured retry error code and the answer's message.
    static platform::Error serverError(std::string message);

  private:
    static platform::Error make(long code, std::string message);
};

}  // namespace sdk
