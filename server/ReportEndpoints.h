#pragma once

#include "server/EndpointTable.h"
#include "server/ServerContext.h"

namespace server {

// Role reports and the typed report and query of the game.
class ReportEndpoints {
  public:
    explicit ReportEndpoints(ServerContext& context);
    void registerIn(EndpointTable& table);

  private:
    nlohmann::json roleReport(ApiCall& call);
    nlohmann::json typedReport(ApiCall& call);
    nlohmann::json typedQuery(ApiCall& call);
    std::string key(const char* entry) const { return context_.config.text(entry); }

    ServerContext& context_;
};

}  // namespace server
