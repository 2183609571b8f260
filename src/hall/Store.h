#pragma once
// The hall's games in its database: submissions, their verdicts and the table. Every write is
// one transaction; every value is a bound parameter. One Store per thread (each its own
// connection to the database).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hall/Judge.h"
#include "hall/Sql.h"
#include "hall/Submission.h"

namespace orvanta::hall {

// What one client address may store in 24 hours.
inline constexpr std::int64_t MaxGamesADay = 200;
inline constexpr std::int64_t MaxBytesADay = std::int64_t{20} * 1024 * 1024;

struct AddResult {
    std::string Id;
    bool New = false;
    // Set when the address has stored its day's share (the answer is 429): why, and the seconds
    // until its oldest game of the day no longer counts. Id is empty then.
    std::string Refused;
    std::int64_t RetryAfterSeconds = 0;
};

struct PendingGame {
    std::int64_t Seq = 0;
    std::string Id;
    Submission Game;
};

class Store {
public:
    // Opens the database and creates or upgrades its schema.
    explicit Store(const std::string& where);

    // The id of the submission: a new one, or the first one's when the same was sent before;
    // refused past the client's share of the day. A new game waits its client's turn: one game
    // of every client with games pending is taken before the second of any.
    AddResult Add(const Submission& s, const std::string& client);
    // The id of the same submission sent before, if any.
    std::optional<std::string> IdOf(const Submission& s);
    std::int64_t PendingCount();

    // GET /api/games/ID; nothing when there is no such game.
    std::optional<nlohmann::json> Status(const std::string& id);
    std::optional<nlohmann::json> Recording(const std::string& id);
    // GET /api/top: the n best visible accepted games, accepted within sinceSeconds (0: ever).
    nlohmann::json Top(int n, std::int64_t sinceSeconds);

    // Takes the pending game no one else verifies that is first by turn, then by age. With PostgreSQL the row stays
    // locked (FOR UPDATE SKIP LOCKED) in a transaction until Finish or HandBack; with SQLite it is marked taken by this
    // hall. Nothing when none waits.
    std::optional<PendingGame> TakePending();
    // Writes the verdict, judged at judgedAt (the same each time it is tried), ending the
    // transaction, and returns it as stored: a game the table already holds is refused as a
    // duplicate. held: TakePending's transaction is still open; else (a new connection after a
    // broken one) the game is taken again first. Nothing when another worker judged the game or
    // holds it now; a verdict an earlier try stored, its commit unheard, is returned as stored.
    std::optional<Verdict> Finish(const PendingGame& game, const Verdict& verdict, std::int64_t judgedAt, bool held);
    // Leaves the game pending for any hall to take.
    void HandBack(const PendingGame& game);
    // At start-up: games an SQLite hall had taken when it stopped are pending again.
    void ReleaseTaken();

    // Moderation; false when there is no such game.
    bool SetHidden(const std::string& id, bool hidden);

    // False once the connection saw the database go or was left mid-transaction.
    bool Usable() const { return db_->Usable(); }

private:
    void Migrate();
    std::optional<AddResult> OverDailyShare(const std::string& client, std::int64_t bytes, std::int64_t now);
    std::int64_t NextTurn(const std::string& client);
    std::int64_t RankOf(std::int64_t score, std::int64_t judgedAt, std::int64_t seq);

    std::unique_ptr<SqlConnection> db_;
    bool postgres_ = false;
};

// Microseconds since 1970.
std::int64_t NowMicros();
// "2026-12-14T23:59:01Z"
std::string IsoUtc(std::int64_t micros);

}  // namespace orvanta::hall
