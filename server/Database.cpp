#include "server/Database.h"

#include <sqlite3.h>

namespace server {

Database::Database(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA foreign_keys=ON");
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::execute(std::string_view sql) {
    std::lock_guard lock(mutex_);
    char* message = nullptr;
    const std::string statement(sql);
    if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError("SQL failed (" + text + "): " + statement);
    }
}

std::int64_t Database::lastInsertId() {
    std::lock_guard lock(mutex_);
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() {
    std::lock_guard lock(mutex_);
    return sqlite3_changes(db_);
}

std::string Database::lastError() {
    return sqlite3_errmsg(db_);
}

Statement::Statement(Database& database, std::string_view sql) : database_(database) {
    database_.mutex().lock();
    if (sqlite3_prepare_v2(database_.handle(), sql.data(), static_cast<int>(sql.size()),
                           &statement_, nullptr) != SQLITE_OK) {
        const std::string message = database_.lastError();
        database_.mutex().unlock();
        throw DatabaseError("cannot prepare SQL (" + message + "): " + std::string(sql));
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
    database_.mutex().unlock();
}

Statement& Statement::bind(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool Statement::step() {
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) {
        return true;
    }
    if (status == SQLITE_DONE) {
        return false;
    }
    throw DatabaseError("SQL step failed: " + database_.lastError());
}

void Statement::run() {
    while (step()) {
    }
}

std::string Statement::text(int column) const {
    const auto* value = sqlite3_column_text(statement_, column);
    const int length = sqlite3_column_bytes(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value), length) : std::string();
}

std::int64_t Statement::number(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& database) : database_(database), lock_(database.mutex()) {
    int& depth = database_.transactionDepth();
    if (depth == 0) {
        database_.execute("BEGIN IMMEDIATE");
    } else {
        savepoint_ = "nested" + std::to_string(depth);
        database_.execute("SAVEPOINT " + savepoint_);
    }
    ++depth;
}

Transaction::~Transaction() {
    if (!open_) {
        return;
    }
    --database_.transactionDepth();
    try {
        if (savepoint_.empty()) {
            database_.execute("ROLLBACK");
        } else {
            database_.execute("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
        }
    } catch (const DatabaseError&) {
        // Nothing to roll back once SQLite has already ended the transaction itself.
    }
}

void Transaction::commit() {
    database_.execute(savepoint_.empty() ? "COMMIT" : "RELEASE " + savepoint_);
    open_ = false;
    --database_.transactionDepth();
}

}  // namespace server
