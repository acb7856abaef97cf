#pragma once

#include <string>

#include "server/EndpointTable.h"
#include "server/ServerContext.h"

namespace server {

// What each group of API endpoints stands on: the shared context and the configured names.
class EndpointGroup {
  public:
    explicit EndpointGroup(ServerContext& context) : context_(context) {}

  protected:
    // The name the configuration gives an entry ("userKey", "tokenKey", ...).
    std::string key(const char* entry) const { return context_.config.text(entry); }

    ServerContext& context_;
};

}  // namespace server
