#include "server/RequestJournal.h"

namespace server {

RequestJournal::RequestJournal(Database& database) : database_(database) {
    database_.execute(R"(
        CREATE TABLE IF NOT EXISTS journal (
            id INTEGER PRIMARY KEY,
            path TEXT NOT NULL,
            params TEXT NOT NULL,
            outcome TEXT NOT NULL,
            received_at INTEGER NOT NULL);
    )");
}

void RequestJournal::add(const std::string& path, const nlohmann::json& params,
                         const std::string& outcome, std::int64_t now) {
    Statement(database_,
              "INSERT INTO journal (path, params, outcome, received_at) VALUES (?, ?, ?, ?)")
        .bind(1, path)
        .bind(2, params.dump())
        .bind(3, outcome)
        .bind(4, now)
        .run();
}

nlohmann::json RequestJournal::entries(const std::string& path) {
    Statement select(database_,
                     "SELECT path, params, outcome, received_at FROM journal WHERE ? = '' OR path "
                     "= ? ORDER BY id");
    select.bind(1, path).bind(2, path);
    nlohmann::json list = nlohmann::json::array();
    while (select.step()) {
        list.push_back({{"path", select.text(0)},
                        {"params", nlohmann::json::parse(select.text(1), nullptr, false)},
                        {"outcome", select.text(2)},
                        {"time", select.number(3)}});
    }
    return list;
}

void RequestJournal::clear() {
    database_.execute("DELETE FROM journal");
}

}  // namespace server
