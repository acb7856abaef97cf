#include "server/RequestIntake.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/runtime/BoundedJson.h"
#include "server/ServerLog.h"

namespace server {
namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string kibibytes(std::size_t bytes) {
    return std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

std::optional<RequestIntake::Refusal> RequestIntake::headersProblem(
    const httplib::Request& request) {
    if (request.has_header("Content-Encoding") &&
        !sameText(request.get_header_value("Content-Encoding"), "identity")) {
        return Refusal{415,
                       "the server takes bodies without an HTTP Content-Encoding (this one "
                       "has \"" +
                           request.get_header_value("Content-Encoding") + "\")"};
    }
    const bool takesBody = request.method == "POST" || request.method == "PUT";
    if (request.has_header("Transfer-Encoding")) {
        if (!sameText(request.get_header_value("Transfer-Encoding"), "chunked")) {
            return Refusal{501, "the only transfer encoding the server reads is chunked"};
        }
        if (!takesBody) {
            return Refusal{400, request.method + " requests carry no body here"};
        }
    }
    if (request.has_header("Content-Length")) {
        const std::string text = request.get_header_value("Content-Length");
        std::size_t length = 0;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
            if (status == std::errc::result_out_of_range) {
                return Refusal{413, "the body is larger than the " + kibibytes(kLargestBody) +
                                        " the server accepts"};
            }
            return Refusal{400, "the Content-Length is not a number of bytes"};
        }
        if (length > kLargestBody) {
            return Refusal{413, "the body is larger than the " + kibibytes(kLargestBody) +
                                    " the server accepts"};
        }
        if (length > 0 && !takesBody) {
            return Refusal{400, request.method + " requests carry no body here"};
        }
    }
    return std::nullopt;
}

std::variant<std::string, RequestIntake::Refusal> RequestIntake::readBody(
    const httplib::ContentReader& reader) {
    const auto deadline = std::chrono::steady_clock::now() + kBodyDeadline;
    std::string body;
    std::optional<Refusal> refusal;
    // Called once per read from the socket, so a body trickling in is caught at its next piece.
    const bool read = reader([&](const char* data, std::size_t length) {
        if (body.size() + length > kLargestBody) {
            refusal = Refusal{413, "the body is larger than the " + kibibytes(kLargestBody) +
                                       " the server accepts"};
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            refusal = Refusal{408, "the body did not arrive within " +
                                       std::to_string(kBodyDeadline.count()) + " s"};
            return false;
        }
        body.append(data, length);
        return true;
    });
    if (refusal) {
        return *refusal;
    }
    if (!read) {
        return Refusal{400,
                       "the body could not be read: it ended early, its chunks are "
                       "malformed, or it stalled"};
    }
    return body;
}

void RequestIntake::refuse(const httplib::Request& request, httplib::Response& response,
                           const Replies& replies, const Refusal& refusal) {
    ServerLog::line("refused " + request.method + " " + request.path + " from " +
                    request.remote_addr + ":" + std::to_string(request.remote_port) + ": " +
                    refusal.message);
    response.status = refusal.status;
    response.set_content(platform::BoundedJson::text(replies.error(refusal.message)),
                         "application/json");
    response.set_header("Connection", "close");
}

bool RequestIntake::closesAfterAnswer(const httplib::Response& response) {
    // The library itself says "close" on a connection's last answer, which it then closes.
    return response.status >= 400 && response.get_header_value("Connection") == "close";
}

}  // namespace server
