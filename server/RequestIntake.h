#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "server/Replies.h"

namespace server {

// What the server takes in before any handler looks at a request: bodies only on POST and PUT,
// no HTTP content encoding (the SDK never sends one, and an encoded body could inflate without
// bound), no more than kLargestBody bytes however they are framed, and all of them within
// kBodyDeadline of the headers.
class RequestIntake {
  public:
    static constexpr std::size_t kLargestBody = 256 * 1024;
    static constexpr std::chrono::seconds kBodyDeadline{8};

    struct Refusal {
        int status = 400;
        std::string message;
    };

    // Why the request's headers are refused; nothing when its body may be read.
    static std::optional<Refusal> headersProblem(const httplib::Request& request);
    // The whole body, or why it was refused part way.
    static std::variant<std::string, Refusal> readBody(const httplib::ContentReader& reader);
    // Answers the refusal as a JSON error and closes the connection afterwards: the rest of an
    // unread body would otherwise be taken for the next request.
    static void refuse(const httplib::Request& request, httplib::Response& response,
                       const Replies& replies, const Refusal& refusal);
    // True when the answer asked for its connection to be closed once it is sent.
    static bool closesAfterAnswer(const httplib::Response& response);
};

}  // namespace server
