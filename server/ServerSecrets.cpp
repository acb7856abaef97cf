#include "server/ServerSecrets.h"

#include "server/RandomText.h"

namespace server {

ServerSecrets::ServerSecrets(Database& database) : database_(database) {
    database_.execute(
        "CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    signingSalt_ = valueOrCreate("signing_salt", 16);
}

std::string ServerSecrets::valueOrCreate(const std::string& name, std::size_t byteCount) {
    Transaction transaction(database_);
    {
        Statement select(database_, "SELECT value FROM secrets WHERE name = ?");
        select.bind(1, name);
        if (select.step()) {
            return select.text(0);
        }
    }
    const std::string value = RandomText::hex(byteCount);
    Statement(database_, "INSERT INTO secrets (name, value) VALUES (?, ?)")
        .bind(1, name)
        .bind(2, value)
        .run();
    transaction.commit();
    return value;
}

}  // namespace server
