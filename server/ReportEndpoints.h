#pragma once

#include "server/EndpointGroup.h"

namespace server {

// Role reports and the typed report and query of the game.
class ReportEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void registerIn(EndpointTable& table);

  private:
    nlohmann::json roleReport(ApiCall& call);
    nlohmann::json typedReport(ApiCall& call);
    nlohmann::json typedQuery(ApiCall& call);
};

}  // namespace server
