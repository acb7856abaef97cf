#pragma once

#include "server/EndpointTable.h"
#include "server/ServerContext.h"

namespace server {

// What a device asks before and beside a login: init, attribution and push connection data.
class DeviceEndpoints {
  public:
    explicit DeviceEndpoints(ServerContext& context);
    // The init call goes to `initPath`, the host's own address rather than an endpoint path.
    void registerIn(EndpointTable& table, const std::string& initPath);

  private:
    nlohmann::json init(ApiCall& call);
    nlohmann::json attribution(ApiCall& call);
    nlohmann::json pushConnection(ApiCall& call);
    std::string deviceId(const ApiCall& call) const;
    std::string key(const char* entry) const { return context_.config.text(entry); }

    ServerContext& context_;
};

}  // namespace server
