#pragma once

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace server {

// One misbehaviour the control API queues for a request of a path.
struct Fault {
    enum class Kind {
        Status,         // answer with an HTTP status other than 200
        Delay,          // wait, then answer normally
        Drop,           // close the connection without an answer
        Empty,          // 200 with an empty body
        NonJson,        // 200 with a text that is not JSON (encoded, or raw when `raw`)
        JsonArray,      // 200 with a JSON array
        UnknownStatus,  // a status value the protocol does not know
        TokenExpired,   // the token-expired status
        Error,          // the error status with `text` as its message
        Redirect,       // the redirect status with `text` as the URL
        Alert,          // answer normally, with `text` as the alert message
        Merge,          // answer normally, then merge-patch `body` into the answer
    };

    Kind kind = Kind::Status;
    int httpStatus = 500;
    long delayMilliseconds = 0;
    std::string text;
    bool raw = false;
    nlohmann::json body;

    // A fault from its control-API form, or the reason it is not one.
    static std::variant<Fault, std::string> fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;
    std::string kindName() const;
    // The fault still lets the endpoint run and only changes its answer.
    bool keepsEndpoint() const { return kind == Kind::Alert || kind == Kind::Merge; }
};

}  // namespace server
