#pragma once

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace server {

// One misbehaviour the control API queues for a request of a path.
struct Fault {
    enum class Kind {
        status,         // answer with an HTTP status other than 200
        delay,          // wait, then answer normally
        drop,           // close the connection without an answer
        empty,          // 200 with an empty body
        nonJson,        // 200 with a text that is not JSON (encoded, or raw when `raw`)
        jsonArray,      // 200 with a JSON array
        unknownStatus,  // a status value the protocol does not know
        tokenExpired,   // the token-expired status
        error,          // the error status with `text` as its message
        redirect,       // the redirect status with `text` as the uRL
        alert,          // answer normally, with `text` as the alert message
        merge,          // answer normally, then merge-patch `body` into the answer
    };

    Kind kind = Kind::status;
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
    bool keepsEndpoint() const { return kind == Kind::alert || kind == Kind::merge; }
};

}  // namespace server
