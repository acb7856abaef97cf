#pragma once

#include <httplib.h>

#include <optional>

#include "server/EndpointTable.h"
#include "server/ServerContext.h"
#include "server/WireCodec.h"

namespace server {

// The way of every API request: queued faults, decoding, signature and time-stamp checks, the
// journal, the session, the endpoint, and the encoded answer.
class ApiRouter {
  public:
    ApiRouter(ServerContext& context, const EndpointTable& endpoints);
    // False when the path is no API path (the caller answers 404).
    bool handles(const std::string& path) const { return endpoints_.find(path) != nullptr; }
    // `body` is the request's body as read within the server's limits.
    void handle(const httplib::Request& request, const std::string& body,
                httplib::Response& response);

  private:
    struct Verified {
        nlohmann::json params;
        std::optional<std::string> rejection;
    };
    Verified verify(const httplib::Request& request, const std::string& body,
                    const EndpointTable::Endpoint& endpoint, std::int64_t now) const;
    nlohmann::json dispatch(const EndpointTable::Endpoint& endpoint, ApiCall& call);
    // Writes the fault's answer; false when the fault leaves the endpoint to answer.
    bool answerWithFault(const Fault& fault, httplib::Response& response) const;
    void sendJson(httplib::Response& response, const nlohmann::json& answer) const;

    ServerContext& context_;
    const EndpointTable& endpoints_;
    WireCodec codec_;
    std::string baseSalt_;
    std::string signatureParameter_;
};

}  // namespace server
