#include "server/ReportStore.h"
#include "platform/runtime/BoundedJson.h"

namespace server {
namespace {

void bindOptional(Statement& statement, int index, std::optional<std::int64_t> value) {
    if (value) {
        statement.bind(index, *value);
    } else {
        statement.bindNull(index);
    }
}

}  // namespace

ReportStore::ReportStore(Database& database) : database_(database) {
    database_.execute(R"(
        CREATE TABLE IF NOT EXISTS devices (
            device_id TEXT PRIMARY KEY,
            info TEXT NOT NULL,
            first_seen INTEGER NOT NULL,
            last_seen INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS role_reports (
            id INTEGER PRIMARY KEY,
            user_id INTEGER NOT NULL,
            role TEXT NOT NULL,
            received_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS reports (
            id INTEGER PRIMARY KEY,
            user_id INTEGER,
            type TEXT NOT NULL,
            value TEXT NOT NULL,
            received_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS attributions (
            id INTEGER PRIMARY KEY,
            device_id TEXT NOT NULL,
            user_id INTEGER,
            value TEXT NOT NULL,
            received_at INTEGER NOT NULL);
    )");
}

void ReportStore::rememberDevice(const std::string& deviceId, const nlohmann::json& info,
                                 std::int64_t now) {
    Statement(database_,
              "INSERT INTO devices (device_id, info, first_seen, last_seen) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (device_id) DO UPDATE SET info = excluded.info, last_seen = "
              "excluded.last_seen")
        .bind(1, deviceId)
        .bind(2, platform::BoundedJson::text(info))
        .bind(3, now)
        .bind(4, now)
        .run();
}

void ReportStore::addRoleReport(std::int64_t userId, const nlohmann::json& role, std::int64_t now) {
    Statement(database_, "INSERT INTO role_reports (user_id, role, received_at) VALUES (?, ?, ?)")
        .bind(1, userId)
        .bind(2, platform::BoundedJson::text(role))
        .bind(3, now)
        .run();
}

void ReportStore::addReport(std::optional<std::int64_t> userId, const std::string& type,
                            const std::string& value, std::int64_t now) {
    Statement insert(database_,
                     "INSERT INTO reports (user_id, type, value, received_at) VALUES (?, ?, ?, ?)");
    bindOptional(insert, 1, userId);
    insert.bind(2, type).bind(3, value).bind(4, now).run();
}

std::vector<std::string> ReportStore::reportValues(std::int64_t userId, const std::string& type) {
    Statement select(database_,
                     "SELECT value FROM reports WHERE user_id = ? AND type = ? ORDER BY id DESC");
    select.bind(1, userId).bind(2, type);
    std::vector<std::string> values;
    while (select.step()) {
        values.push_back(select.text(0));
    }
    return values;
}

void ReportStore::addAttribution(const std::string& deviceId, std::optional<std::int64_t> userId,
                                 const std::string& value, std::int64_t now) {
    Statement insert(database_,
                     "INSERT INTO attributions (device_id, user_id, value, received_at) VALUES (?, "
                     "?, ?, ?)");
    insert.bind(1, deviceId);
    bindOptional(insert, 2, userId);
    insert.bind(3, value).bind(4, now).run();
}

void ReportStore::clear() {
    database_.execute(
        "DELETE FROM devices; DELETE FROM role_reports; DELETE FROM reports; DELETE FROM "
        "attributions;");
}

}  // namespace server
