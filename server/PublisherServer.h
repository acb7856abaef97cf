#pragma once

#include <httplib.h>

#include "server/ApiRouter.h"
#include "server/ControlApi.h"
#include "server/PartnerEndpoints.h"

namespace server {

// The HTTP side: one listening socket on 127.0.0.1, API paths to the router, /_control/ to the
// control API, partner paths to the partner endpoints, everything else a 404, and every failure
// a clear answer and a log line.
class PublisherServer {
  public:
    static constexpr std::size_t kLargestRequestBody = 256 * 1024;
    static constexpr const char* kHost = "127.0.0.1";

    PublisherServer(ApiRouter& router, ControlApi& control, PartnerEndpoints& partners,
                    const Replies& replies);
    // The bound port, or -1 when binding failed.
    int bind(int port);
    // Serves until stop(); false when it could not serve.
    bool run();
    void stop();

  private:
    httplib::Server http_;
};

}  // namespace server
