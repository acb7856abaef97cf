#include "server/PublisherServer.h"

#include <sys/socket.h>

#include "platform/runtime/BoundedJson.h"
#include "server/ConnectionDropper.h"
#include "server/RequestIntake.h"
#include "server/ServerLog.h"
#include "server/WorkerPool.h"

namespace server {
namespace {

// Runs a callback the library calls outside its own exception handling (the error handler,
// the logger, the exception handler itself): a throw there would end the process.
template <typename Callback>
void guarded(const char* where, httplib::Response* response, Callback&& callback) noexcept {
    try {
        callback();
        return;
    } catch (const std::exception& exception) {
        ServerLog::line(std::string(where) + " failed: " + exception.what());
    } catch (...) {
        ServerLog::line(std::string(where) + " failed");
    }
    if (response) {
        response->status = 500;
        response->set_content(R"({"error":"internal server error"})", "application/json");
    }
}

}  // namespace

bool PublisherServer::HttpServer::widenBacklog(int backlog) {
    return ::listen(svr_sock_, backlog) == 0;
}

PublisherServer::PublisherServer(ApiRouter& router, ControlApi& control, PartnerEndpoints& partners,
                                 WebPayments& webPayments, const Replies& replies)
    : guard_(ConnectionGuard::Limits{}) {
    http_.new_task_queue = [] { return new WorkerPool(kMostWorkers); };
    http_.set_payload_max_length(RequestIntake::kLargestBody);
    http_.set_keep_alive_max_count(100);
    http_.set_keep_alive_timeout(2);
    http_.set_read_timeout(5);
    http_.set_write_timeout(5);
    // Answers go out as a header write and a body write; with Nagle's algorithm the second
    // waits for the client's delayed acknowledgement, about 40 ms per call on loopback.
    http_.set_tcp_nodelay(true);
    installIntake(replies, control);
    control.registerIn(http_);
    partners.registerIn(http_);  // before the API's catch-all below
    webPayments.registerIn(http_);
    http_.Post(R"(/(?!_control/).*)",
               [&router, &replies](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
                   auto body = RequestIntake::readBody(reader);
                   if (auto* refusal = std::get_if<RequestIntake::Refusal>(&body)) {
                       RequestIntake::refuse(request, response, replies, *refusal);
                       return;
                   }
                   router.handle(request, std::get<std::string>(body), response);
               });
    // Bodies for no handler: the library would read them into memory unbounded when chunked.
    auto unrouted = [&replies](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader&) {
        RequestIntake::refuse(request, response, replies,
                              {404, "no such path: " + request.method + " " + request.path});
    };
    http_.Post(".*", unrouted);
    http_.Put(".*", unrouted);
    installFallbacks(replies);
}

void PublisherServer::installIntake(const Replies& replies, ControlApi& control) {
    // Runs once the headers are in, before any body is read.
    http_.set_pre_routing_handler(
        [this, &replies, &control](const httplib::Request& request, httplib::Response& response) {
            guard_.headersArrived(request);
            auto refusal = RequestIntake::headersProblem(request);
            if (!refusal && request.path.rfind(ControlApi::kPrefix, 0) == 0) {
                refusal = control.admissionProblem(request);
            }
            if (refusal) {
                RequestIntake::refuse(request, response, replies, *refusal);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    http_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        guarded("after an answer", nullptr, [&] {
            guard_.answered(request);
            if (RequestIntake::closesAfterAnswer(response)) {
                ConnectionDropper::drop(request);
            }
        });
    });
}

void PublisherServer::installFallbacks(const Replies& replies) {
    http_.set_error_handler([&replies](const httplib::Request& request,
                                       httplib::Response& response) {
        guarded("the error answer", &response, [&] {
            if (!response.body.empty()) {
                return;
            }
            const std::string message = response.status == 404
                                            ? "no such path: " + request.method + " " + request.path
                                            : "the request could not be served (HTTP " +
                                                  std::to_string(response.status) + ")";
            ServerLog::line(message);
            response.set_content(platform::BoundedJson::text(replies.error(message)),
                                 "application/json");
        });
    });
    http_.set_exception_handler([&replies](const httplib::Request& request,
                                           httplib::Response& response, std::exception_ptr error) {
        guarded("the internal error answer", &response, [&] {
            std::string what = "unknown failure";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
            }
            ServerLog::line("internal error on " + request.path + ": " + what);
            response.status = 500;
            response.set_content(
                platform::BoundedJson::text(replies.error("internal server error")),
                "application/json");
        });
    });
}

int PublisherServer::bind(int port) {
    port_ =
        port == 0 ? http_.bind_to_any_port(kHost) : (http_.bind_to_port(kHost, port) ? port : -1);
    if (port_ > 0 && !http_.widenBacklog(kListenBacklog)) {
        ServerLog::line("the listening backlog stays at the library's default");
    }
    return port_;
}

bool PublisherServer::run() {
    guard_.start(port_);
    const bool served = http_.listen_after_bind();
    guard_.stop();
    return served;
}

void PublisherServer::stop() {
    http_.stop();
}

}  // namespace server
