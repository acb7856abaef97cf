#pragma once

#include <httplib.h>

#include "server/ApiRouter.h"
#include "server/ConnectionGuard.h"
#include "server/ControlApi.h"
#include "server/PartnerEndpoints.h"
#include "server/WebPages.h"
#include "server/WebPayments.h"

namespace server {

// The HTTP side: one listening socket on 127.0.0.1, API paths to the router, /_control/ to the
// control API, partner paths to the partner endpoints, everything else a 404, and every failure a
// clear answer and a log line. What comes in is bounded before any handler sees it (RequestIntake,
// ConnectionGuard), and no exception leaves a callback of the library.
class PublisherServer {
  public:
    static constexpr const char* kHost = "127.0.0.1";
    // Each open connection holds a worker: enough for many clients at the connections each
    // may hold.
    static constexpr std::size_t kMostWorkers = 512;
    static constexpr int kListenBacklog = 1024;

    PublisherServer(ApiRouter& router, ControlApi& control, PartnerEndpoints& partners,
                    WebPayments& webPayments, const Replies& replies);
    // Serves the SDK's web pages beside the API.
    void servePages(const WebPages& pages) { pages.registerIn(http_); }
    // The bound port, or -1 when binding failed.
    int bind(int port);
    // Serves until stop(); false when it could not serve.
    bool run();
    void stop();

  private:
    // The library's server with the listening socket's backlog within reach: its own is a
    // handful, which makes a burst of new connections wait for SYN retries.
    class HttpServer : public httplib::Server {
      public:
        bool widenBacklog(int backlog);
    };

    void installIntake(const Replies& replies, ControlApi& control);
    void installFallbacks(const Replies& replies);

    HttpServer http_;
    ConnectionGuard guard_;
    int port_ = -1;
};

}  // namespace server
