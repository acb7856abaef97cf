#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database;

// One prepared statement; binds by 1-based index, steps, reads columns by 0-based index.
class Statement {
  public:
    Statement(Database& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t number);
    Statement& bindNull(int index);
    // True while a row is available; throws DatabaseError on failure.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    std::string text(int column) const;
    std::int64_t number(int column) const;
    bool isNull(int column) const;

  private:
    Database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

// The SQLite file behind the server's state. Every use goes through one recursive lock, so
// a Transaction makes a group of statements atomic with respect to other request threads.
class Database {
  public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(std::string_view sql);
    std::int64_t lastInsertId();
    int changes();

    std::recursive_mutex& mutex() { return mutex_; }
    // Open transactions, counted so that an inner one becomes a savepoint (under the lock).
    int& transactionDepth() { return transactionDepth_; }
    sqlite3* handle() { return db_; }
    std::string lastError();

  private:
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
};

// Holds the database lock and an open transaction; rolls back unless committed. Inside another
// transaction it is a savepoint of that one.
class Transaction {
  public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& database_;
    std::unique_lock<std::recursive_mutex> lock_;
    std::string savepoint_;
    bool open_ = true;
};

}  // namespace server
