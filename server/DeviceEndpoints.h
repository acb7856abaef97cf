#pragma once

#include "server/EndpointGroup.h"

namespace server {

// What a device asks before and beside a login: init, attribution and push connection data.
class DeviceEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    // The init call goes to `initPath`, the host's own address rather than an endpoint path.
    void registerIn(EndpointTable& table, const std::string& initPath);

  private:
    nlohmann::json init(ApiCall& call);
    nlohmann::json attribution(ApiCall& call);
    nlohmann::json pushConnection(ApiCall& call);
    std::string deviceId(const ApiCall& call) const;
};

}  // namespace server
