#pragma once

#include <string>

#include <httplib.h>

#include "server/ServerContext.h"

namespace server {

// The web-pay page that a web pay channel opens: it shows the order it was made for, and the
// player's "Pay" marks the order paid and credits the game once. The page's address carries the
// order number and a key made for that order, so only a holder of the link can pay through it.
class WebPayments {
  public:
    static constexpr const char* kOrderParameter = "order";
    static constexpr const char* kKeyParameter = "key";

    explicit WebPayments(ServerContext& context);

    void registerIn(httplib::Server& server);
    // The address of the order's page, with its key; empty when the server names no page.
    std::string pageAddress(const std::string& orderNumber);

  private:
    // The page for the order and key of the request (a query or a form body).
    void answer(const std::map<std::string, std::string>& parameters, bool pays,
                httplib::Response& response);

    ServerContext& context_;
};

}  // namespace server
