#include "server/RequestJournal.h"

#include "platform/runtime/BoundedJson.h"

namespace server {
namespace {

// The longest start of the UTF-8 text that fits `size` bytes without splitting a character.
std::string utf8Prefix(const std::string& text, std::size_t size) {
    std::size_t end = std::min(size, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

}  // namespace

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
    // Serialised before taking the database lock, which every request thread waits for.
    std::string text = platform::BoundedJson::text(params);
    std::string recorded = outcome;
    if (text.size() > kLargestParameters) {
        recorded += " (parameters cut from " + std::to_string(text.size()) + " bytes)";
        text = platform::BoundedJson::text(utf8Prefix(text, kLargestParameters));
    }
    Transaction transaction(database_);
    Statement(database_,
              "INSERT INTO journal (path, params, outcome, received_at) VALUES (?, ?, ?, ?)")
        .bind(1, path)
        .bind(2, text)
        .bind(3, recorded)
        .bind(4, now)
        .run();
    Statement(database_, "DELETE FROM journal WHERE id <= (SELECT MAX(id) FROM journal) - ?")
        .bind(1, kEntriesKept)
        .run();
    transaction.commit();
}

nlohmann::json RequestJournal::entries(const std::string& path) {
    Statement select(database_,
                     "SELECT path, params, outcome, received_at FROM journal WHERE ? = '' OR path "
                     "= ? ORDER BY id");
    select.bind(1, path).bind(2, path);
    nlohmann::json list = nlohmann::json::array();
    while (select.step()) {
        auto params = platform::BoundedJson::parse(select.text(1));
        list.push_back({{"path", select.text(0)},
                        {"params", std::holds_alternative<nlohmann::json>(params)
                                       ? std::get<nlohmann::json>(std::move(params))
                                       : nlohmann::json()},
                        {"outcome", select.text(2)},
                        {"time", select.number(3)}});
    }
    return list;
}

void RequestJournal::clear() {
    database_.execute("DELETE FROM journal");
}

}  // namespace server
