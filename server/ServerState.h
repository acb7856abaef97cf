#pragma once

#include <filesystem>

#include "server/Database.h"
#include "server/OrderStore.h"
#include "server/ReportStore.h"
#include "server/RequestJournal.h"
#include "server/ServerSecrets.h"
#include "server/SmsCodeStore.h"
#include "server/UserStore.h"

namespace server {

// The SQLite file and the stores kept in it.
class ServerState {
  public:
    ServerState(const std::filesystem::path& file, long tokenLifetimeSeconds);
    // Forgets accounts, codes, orders, reports and the journal; keeps the server's secrets.
    void reset();

    Database database;
    ServerSecrets secrets;
    UserStore users;
    SmsCodeStore smsCodes;
    OrderStore orders;
    ReportStore reports;
    RequestJournal journal;
};

}  // namespace server
