/*
 * Runs statements with '?' placeholders on SQLite or PostgreSQL, gives each column back as text or
 * nothing, and sorts failures into two kinds. OpenDatabase picks the connection class from the
 * form of the name. In both classes Run binds the values, copies the rows out and hands a failed
 * statement to Fail, which asks SqliteBadDay or PostgresBadDay whether the database is at fault.
 * If so, the connection is abandoned and DatabaseUnavailable thrown; otherwise a plain
 * runtime_error leaves it usable.
 */
#include "hall/Sql.h"

#include <sqlite3.h>

#include <libpq-fe.h>

#include <cctype>
#include <stdexcept>
#include <unordered_map>

namespace orvanta::hall {

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// One SQLite handle with its compiled statements. It is opened without SQLite's own mutex, so only
// one thread at a time may use an object of this class.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int opened = sqlite3_open_v2(path.c_str(), &db_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (opened != SQLITE_OK) {
            // Even a failed open usually leaves a handle, which holds the message and must still
            // be closed. The words are copied before Close ends their owner.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            Close();
            Fail(opened, "cannot open " + path + ": " + why);
        }
        try {
            // Readers never wait for the writer; writers wait for each other a while.
            sqlite3_busy_timeout(db_, 10'000);
            // WAL is what lets reads go on beside a write. The busy timeout is set before it
            // because changing the journal mode can itself need a lock.
            Run("PRAGMA journal_mode=WAL", {});
            // In WAL mode NORMAL does not sync at each commit: a power cut can lose the last
            // commits but does not corrupt the file.
            Run("PRAGMA synchronous=NORMAL", {});
        } catch (...) {
            // A constructor that throws gets no destructor call, so the handle is closed here.
            Close();
            throw;
        }
    }
    ~SqliteConnection() override { Close(); }

    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* statement = Prepared(sql);
        // Reset at once however the run ends: a statement left stepping holds its read open.
        std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> reset(statement, [](sqlite3_stmt* s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        });
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (const auto* n = std::get_if<std::int64_t>(&values[i]))
                sqlite3_bind_int64(statement, at, *n);
            else if (const auto* s = std::get_if<std::string>(&values[i]))
                sqlite3_bind_text(statement, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, at);
        }
        SqlRows rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) return rows;
            if (step != SQLITE_ROW) Fail(step, sqlite3_errmsg(db_));
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // The length is asked after the text, so it is that of the text form: the integer
                // 42 gives "42", 2 bytes. The next step invalidates the pointer, hence the copy.
                row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
            }
            rows.push_back(std::move(row));
        }
    }
    Dialect Kind() const override { return Dialect::Sqlite; }

private:
    // The hall runs a handful of statements over and over: each is compiled once a connection.
    sqlite3_stmt* Prepared(const std::string& sql) {
        // Keyed by the exact text: values belong in placeholders, or each new literal would add an
        // entry kept until Close.
        if (const auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        const int prepared = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
        if (prepared != SQLITE_OK) Fail(prepared, sqlite3_errmsg(db_));
        prepared_.emplace(sql, statement);
        return statement;
    }

    [[noreturn]] void Fail(int code, const std::string& words) {
        if (auto reason = SqliteBadDay(code)) {
            Abandon();
            throw DatabaseUnavailable(*reason, words);
        }
        throw std::runtime_error(words);
    }

    void Close() {
        // Statements go before the handle: sqlite3_close refuses a handle that still has some. A
        // second call does nothing, as the map is empty and closing null is a no-op.
        for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
        prepared_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

// On libpq itself: a session that breaks stays broken (nothing opens another quietly in the
// middle of a transaction whose BEGIN it never saw), and every error keeps its SQLSTATE.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url)
        : connection_(PQconnectdb(WithConnectTimeout(url).c_str()), PQfinish) {
        if (!connection_) throw std::runtime_error("out of memory");
        if (PQstatus(connection_.get()) != CONNECTION_OK)
            throw DatabaseUnavailable(DatabaseUnreachable, PQerrorMessage(connection_.get()));
    }

    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        // After a break even the ROLLBACK of InTransaction stops here; its inner catch swallows
        // this, so the first error is the one rethrown.
        if (!Usable()) throw DatabaseUnavailable(DatabaseUnreachable, "the session broke before");
        std::vector<std::string> texts(values.size());
        std::vector<const char*> bound(values.size(), nullptr);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&values[i]))
                texts[i] = std::to_string(*n);
            else if (const auto* s = std::get_if<std::string>(&values[i]))
                texts[i] = *s;
            else
                continue;
            // The pointer leads into texts, which has its full size from the start and is not
            // moved before the call. A NULL keeps its null pointer.
            bound[i] = texts[i].c_str();
        }
        // The transaction's statements go through one session: BEGIN and COMMIT are ours.
        const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
            PQexecParams(connection_.get(), Numbered(sql).c_str(), static_cast<int>(bound.size()), nullptr,
                         bound.data(), nullptr, nullptr, 0),
            PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result.get());
        SqlRows rows;
        const int width = PQnfields(result.get());
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            SqlRow row;
            for (int c = 0; c < width; ++c) {
                if (PQgetisnull(result.get(), r, c)) {
                    row.emplace_back();
                    continue;
                }
                row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                             static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    Dialect Kind() const override { return Dialect::Postgres; }

private:
    [[noreturn]] void Fail(const PGresult* result) {
        // An error raised by libpq itself, such as a lost connection, has no SQLSTATE; the empty
        // string then matches no bad day and the connection's status decides. A unique violation,
        // 23505, on a live connection matches neither and stays a runtime_error.
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string words =
            result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result) : PQerrorMessage(connection_.get());
        std::optional<std::string> reason = PostgresBadDay(state ? state : "");
        if (!reason && PQstatus(connection_.get()) != CONNECTION_OK) reason = DatabaseUnreachable;
        if (!reason) throw std::runtime_error(Trimmed(words));
        Abandon();
        throw DatabaseUnavailable(*reason, words);
    }

    // '?' placeholders become $1, $2, ...; our statements hold no '?' of their own.
    static std::string Numbered(const std::string& sql) {
        std::string out;
        int n = 0;
        for (char c : sql) {
            // "a = ? AND b > ?" becomes "a = $1 AND b > $2", so the numbers follow the order of
            // the values.
            if (c == '?')
                out.append("$").append(std::to_string(++n));
            else
                out += c;
        }
        return out;
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_;
};

}  // namespace

DatabaseUnavailable::DatabaseUnavailable(const std::string& reason, std::string detail)
    : std::runtime_error(reason), Detail(Trimmed(std::move(detail))) {}

// Nothing means the statement's own error, such as a broken constraint. An extended code keeps its
// primary in the low byte: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
std::optional<std::string> SqliteBadDay(int resultCode) {
    switch (resultCode & 0xff) {  // the primary code of an extended one
        case SQLITE_FULL: return DatabaseFull;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: return DatabaseUnreachable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return DatabaseBusy;  // still, after the busy timeout
        default: return std::nullopt;
    }
}

std::optional<std::string> PostgresBadDay(const std::string& sqlstate) {
    if (sqlstate.size() != 5) return std::nullopt;
    const std::string group = sqlstate.substr(0, 2);
    // 08: connection exceptions; 57P01..57P03: shut down by an administrator, after a crash, or
    // not yet taking connections.
    if (group == "08" || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03") return DatabaseUnreachable;
    // Tested before its group: 53100 also starts with 53 and would otherwise be reported as busy.
    if (sqlstate == "53100") return DatabaseFull;
    if (group == "53") return DatabaseBusy;  // out of memory, connections or another resource
    return std::nullopt;
}

std::string WithConnectTimeout(const std::string& url) {
    // A URL ending in /hall gains ?connect_timeout=3, one ending in /hall?sslmode=require gains
    // &connect_timeout=3.
    if (url.find("connect_timeout=") != std::string::npos) return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=3";
}

// One mutex for the whole process, whichever file is written. It is not recursive: a body inside
// InTransaction that began another on SQLite would wait for itself.
std::mutex& SqliteWriters() {
    static std::mutex writers;
    return writers;
}

bool IsPostgresUrl(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlConnection> OpenDatabase(const std::string& where) {
    if (IsPostgresUrl(where)) return std::make_unique<PostgresConnection>(where);
    return std::make_unique<SqliteConnection>(where);
}

}  // namespace orvanta::hall
