#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/PushPublisher.h"
#include "server/RequestIntake.h"
#include "server/ServerContext.h"

namespace server {

// JSON endpoints under /_control/ for tests and the demo. They answer only loopback peers that
// name this server in their Host header (127.0.0.1:PORT or localhost:PORT, so a page whose
// name was rebound to 127.0.0.1 cannot read them), send the token the server printed at start
// in kTokenHeader, and send bodies as application/json (which a web page cannot post across
// origins without asking first):
//   GET  /_control/health                  {"ok": true}
//   GET  /_control/init                    the init answer the server hands out
//   PUT  /_control/init                    replace it (a JSON object)
//   POST /_control/init                    merge-patch it (RFC 7386; null removes a key)
//   POST /_control/features                merge-patch its feature switches
//   POST /_control/order-answer            merge-patch the order answer (channels, texts)
//   POST /_control/push-connection         merge-patch the push connection data
//   POST /_control/push                    {"topic", "message" (object) or "payload" (text),
//                                          "qos"? (0..2, 1 by default)}: publish to the broker
//   POST /_control/faults                  {"path", "kind", "count"?, ...} queue a fault
//   GET  /_control/faults, DELETE          the queued faults; drop them all
//   GET  /_control/received?path=P         requests received (all paths without P)
//   DELETE /_control/received              forget them
//   GET  /_control/sms?phone=P&area_code=A the last SMS code sent to the phone
//   POST /_control/receipts                {"product_id", "transaction_id"?, "order_no"?,
//                                           "user_id"?}: a receipt signed as the store signs
//   GET  /_control/deliveries              {"deliveries": {transaction: {"order_no", "count"}}}
//   POST /_control/order-status            {"order_no", "status"}: 1 paid, -1 failed, 0 pending
//   POST /_control/expire-tokens           {"user_id"?}: end sessions as if their time ran out
//   POST /_control/reset                   forget all state, faults and answer changes
class ControlApi {
  public:
    static constexpr const char* kPrefix = "/_control/";
    static constexpr const char* kTokenHeader = "X-Control-Token";

    ControlApi(ServerContext& context, std::string token);
    void registerIn(httplib::Server& server);
    static bool isLoopback(const std::string& address);
    // Why a request for a control path is refused; nothing when it may be answered.
    std::optional<RequestIntake::Refusal> admissionProblem(const httplib::Request& request) const;

  private:
    using Handler = std::function<nlohmann::json(const nlohmann::json& body,
                                                 const httplib::Request& request, int& status)>;
    void route(httplib::Server& server, const char* method, const std::string& name,
               Handler handler);

    nlohmann::json queueFault(const nlohmann::json& body, int& status);
    nlohmann::json lastSms(const httplib::Request& request, int& status);
    nlohmann::json mintReceipt(const nlohmann::json& body, int& status);
    nlohmann::json setOrderStatus(const nlohmann::json& body, int& status);
    nlohmann::json expireTokens(const nlohmann::json& body, int& status);
    nlohmann::json publishPush(const nlohmann::json& body, int& status);

    // Parses the body and runs the handler.
    void answer(const Handler& handler, const httplib::Request& request,
                httplib::Response& response, const std::string& body) const;

    ServerContext& context_;
    const std::string token_;
    PushPublisher publisher_;
};

}  // namespace server
