#pragma once
// The hall's two databases behind one small interface: statements with '?' placeholders and
// bound values only, rows of texts back.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orvanta::hall {

using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;  // monostate: NULL
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// The database's bad day, not the statement's fault: it cannot be reached, its session broke,
// it is full or too busy. what() is the reason a client reads; Detail the database's own words,
// for the log.
struct DatabaseUnavailable : std::runtime_error {
    DatabaseUnavailable(const std::string& reason, std::string detail);
    std::string Detail;
};

inline constexpr const char* DatabaseUnreachable = "the database cannot be reached; try again later";
inline constexpr const char* DatabaseFull = "the database is full; try again later";
inline constexpr const char* DatabaseBusy = "the database is busy; try again later";

// The reason of a bad day for an SQLite result code or a PostgreSQL SQLSTATE; nothing when the
// error is the statement's own.
std::optional<std::string> SqliteBadDay(int resultCode);
std::optional<std::string> PostgresBadDay(const std::string& sqlstate);

class SqlConnection {
public:
    enum class Dialect { Sqlite, Postgres };
    virtual ~SqlConnection() = default;
    // Runs one statement; throws DatabaseUnavailable on the database's bad day, else
    // std::runtime_error with the database's words.
    virtual SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
    virtual Dialect Kind() const = 0;
    // False once the session cannot be trusted: it saw the database go, or a transaction could
    // not be ended. Such a connection is closed, never used again.
    bool Usable() const { return usable_; }
    void Abandon() { usable_ = false; }

private:
    bool usable_ = true;
};

// An SQLite file (made when missing), or a postgresql:// URL (given a connect_timeout of a few
// seconds unless it names one, so a database that is down answers quickly).
std::unique_ptr<SqlConnection> OpenDatabase(const std::string& where);
bool IsPostgresUrl(const std::string& where);
// The URL as the hall connects with it.
std::string WithConnectTimeout(const std::string& url);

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
            db.Abandon();  // the transaction may still be open: the session is not used again
        }
        throw;
    }
}

}  // namespace orvanta::hall
