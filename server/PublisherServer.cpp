#include "server/PublisherServer.h"

#include "server/ServerLog.h"

namespace server {

PublisherServer::PublisherServer(ApiRouter& router, ControlApi& control, PartnerEndpoints& partners,
                                 const Replies& replies) {
    http_.set_payload_max_length(kLargestRequestBody);
    http_.set_keep_alive_max_count(100);
    // Answers go out as a header write and a body write; with Nagle's algorithm the second
    // waits for the client's delayed acknowledgement, about 40 ms per call on loopback.
    http_.set_tcp_nodelay(true);
    http_.set_pre_routing_handler(
        [&replies](const httplib::Request& request, httplib::Response& response) {
            if (request.path.rfind(ControlApi::kPrefix, 0) == 0 &&
                !ControlApi::isLoopback(request.remote_addr)) {
                ServerLog::line("control request from " + request.remote_addr + " refused");
                response.status = 403;
                response.set_content(replies.error("the control API answers loopback only").dump(),
                                     "application/json");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    control.registerIn(http_);
    partners.registerIn(http_);  // before the API's catch-all below
    http_.Post(R"(/(?!_control/).*)",
               [&router](const httplib::Request& request, httplib::Response& response) {
                   router.handle(request, response);
               });
    http_.set_error_handler([&replies](const httplib::Request& request,
                                       httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        const std::string message =
            response.status == 404
                ? "no such path: " + request.method + " " + request.path
                : "the request could not be served (HTTP " + std::to_string(response.status) + ")";
        ServerLog::line(message);
        response.set_content(replies.error(message).dump(), "application/json");
    });
    http_.set_exception_handler([&replies](const httplib::Request& request,
                                           httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
        ServerLog::line("internal error on " + request.path + ": " + what);
        response.status = 500;
        response.set_content(replies.error("internal server error").dump(), "application/json");
    });
}

int PublisherServer::bind(int port) {
    if (port == 0) {
        return http_.bind_to_any_port(kHost);
    }
    return http_.bind_to_port(kHost, port) ? port : -1;
}

bool PublisherServer::run() {
    return http_.listen_after_bind();
}

void PublisherServer::stop() {
    http_.stop();
}

}  // namespace server
