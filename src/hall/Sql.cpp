#include "hall/Sql.h"

#include <sqlite3.h>

#include <pqxx/pqxx>

#include <stdexcept>
#include <unordered_map>

namespace orvanta::hall {

namespace {

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + why);
        }
        // Readers never wait for the writer; writers wait for each other a while.
        sqlite3_busy_timeout(db_, 10'000);
        Run("PRAGMA journal_mode=WAL", {});
        Run("PRAGMA synchronous=NORMAL", {});
    }
    ~SqliteConnection() override {
        for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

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
            if (step != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
            }
            rows.push_back(std::move(row));
        }
    }
    Dialect Kind() const override { return Dialect::Sqlite; }

private:
    // The hall runs a handful of statements over and over: each is compiled once a connection.
    sqlite3_stmt* Prepared(const std::string& sql) {
        if (const auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        prepared_.emplace(sql, statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : connection_(url) {}

    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        std::vector<std::string> texts(values.size());
        std::vector<const char*> bound(values.size(), nullptr);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&values[i]))
                texts[i] = std::to_string(*n);
            else if (const auto* s = std::get_if<std::string>(&values[i]))
                texts[i] = *s;
            else
                continue;
            bound[i] = texts[i].c_str();
        }
        // The transaction's statements go through one session: BEGIN and COMMIT are ours.
        pqxx::nontransaction work(connection_);
        const pqxx::result result = work.exec_params(Numbered(sql), pqxx::prepare::make_dynamic_params(bound));
        SqlRows rows;
        for (const auto& r : result) {
            SqlRow row;
            for (const auto& field : r) {
                if (field.is_null())
                    row.emplace_back();
                else
                    row.emplace_back(field.c_str());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    Dialect Kind() const override { return Dialect::Postgres; }

private:
    // '?' placeholders become $1, $2, ...; our statements hold no '?' of their own.
    static std::string Numbered(const std::string& sql) {
        std::string out;
        int n = 0;
        for (char c : sql) {
            if (c == '?')
                out.append("$").append(std::to_string(++n));
            else
                out += c;
        }
        return out;
    }
    pqxx::connection connection_;
};

}  // namespace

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
