#include "server/ServerState.h"

namespace server {

ServerState::ServerState(const std::filesystem::path& file, long tokenLifetimeSeconds)
    : database(file),
      secrets(database),
      users(database, tokenLifetimeSeconds),
      smsCodes(database),
      orders(database),
      reports(database),
      journal(database) {}

void ServerState::reset() {
    Transaction transaction(database);
    orders.clear();
    reports.clear();
    smsCodes.clear();
    users.clear();
    journal.clear();
    transaction.commit();
}

}  // namespace server
