#pragma once
// The hall's two databases behind one small interface: statements with '?' placeholders and
// bound values only, rows of texts back.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvanta::hall {

using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;  // monostate: NULL
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

class SqlConnection {
public:
    enum class Dialect { Sqlite, Postgres };
    virtual ~SqlConnection() = default;
    // Runs one statement; throws std::runtime_error with the database's words on failure.
    virtual SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
    virtual Dialect Kind() const = 0;
};

// An SQLite file (made when missing), or a postgresql:// URL.
std::unique_ptr<SqlConnection> OpenDatabase(const std::string& where);
bool IsPostgresUrl(const std::string& where);

// SQLite lets one writer in at a time and makes the others poll for the lock: the hall's own
// threads queue here instead, so a write waits only as long as the ones before it take.
std::mutex& SqliteWriters();

// Runs the statements of one transaction; rolls back and rethrows when any throws.
template <typename Body>
auto InTransaction(SqlConnection& db, Body&& body) {
    std::unique_lock<std::mutex> writers;
    if (db.Kind() == SqlConnection::Dialect::Sqlite) writers = std::unique_lock(SqliteWriters());
    db.Run(db.Kind() == SqlConnection::Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            db.Run("COMMIT");
        } else {
            auto result = body();
            db.Run("COMMIT");
            return result;
        }
    } catch (...) {
        try {
            db.Run("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

}  // namespace orvanta::hall
