/*
 * Keeps submitted games in one table, from their arrival through judging to the ranked answers.
 * Add files a game as pending with a turn, TakePending gives a worker the lowest turn, and Finish
 * writes the verdict or HandBack returns the game; Top, Around, Player and Status then rank the
 * accepted games. On PostgreSQL a taken game is held by a row lock in a transaction left open on
 * this connection until Finish or HandBack, so the connection belongs to that game meanwhile. On
 * SQLite the taken column holds it, and ReleaseTaken clears marks left behind. The constructor
 * brings the schema up to date before anything else runs.
 */
#include "hall/Store.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "hall/Digest.h"

namespace orvanta::hall {

using nlohmann::json;

std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Fractions of a second are dropped: 1'500'000 gives 1970-01-01T00:00:01Z.
std::string IsoUtc(std::int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

namespace {

// Each step brings the schema from its index to the next version; steps are only ever added.
std::vector<std::string> SchemaSteps(bool postgres) {
    // The database numbers the rows in seq itself; seq settles ties both in the queue and in the
    // table's order.
    const std::string key = postgres ? "seq BIGSERIAL PRIMARY KEY" : "seq INTEGER PRIMARY KEY AUTOINCREMENT";
    // A database at version 4 runs steps[4] to steps[8] and ends at version 9. Changing or
    // reordering a step would leave databases that already ran it with another schema. A column
    // added to a filled table needs its DEFAULT: games stored before turns existed get turn 0 and
    // so come first in the queue.
    return {
        "CREATE TABLE games (" + key +
            ", id TEXT NOT NULL UNIQUE, digest TEXT NOT NULL UNIQUE,"
            " version TEXT NOT NULL, recording TEXT NOT NULL, frames BIGINT NOT NULL,"
            " pass TEXT NOT NULL, scores TEXT NOT NULL, music TEXT NOT NULL, name TEXT NOT NULL,"
            " claimed_score BIGINT, claimed_level BIGINT, client TEXT NOT NULL, submitted_at BIGINT NOT NULL,"
            " status TEXT NOT NULL DEFAULT 'pending', taken INTEGER NOT NULL DEFAULT 0, reason TEXT,"
            " score BIGINT, level BIGINT, played_frames BIGINT, ending TEXT, final_name TEXT, game_key TEXT,"
            " judged_at BIGINT, hidden INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX games_pending ON games (seq) WHERE status = 'pending'",
        "CREATE INDEX games_table ON games (score DESC, judged_at, seq) WHERE status = 'accepted' AND hidden = 0",
        "CREATE UNIQUE INDEX games_accepted_once ON games (game_key) WHERE status = 'accepted'",
        // The fair queue's turns and the daily share per client address.
        "ALTER TABLE games ADD COLUMN turn BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE games ADD COLUMN stored_bytes BIGINT NOT NULL DEFAULT 0",
        "CREATE INDEX games_pending_turn ON games (turn, seq) WHERE status = 'pending'",
        "CREATE INDEX games_pending_client ON games (client, turn) WHERE status = 'pending'",
        "CREATE INDEX games_client_day ON games (client, submitted_at)",
    };
}

// NULL counts as 0 here, which suits sums and flags; where the difference matters to a reader,
// WholeOrNull keeps it. Text that does not start with a number makes std::stoll throw.
std::int64_t Whole(const std::optional<std::string>& field) { return field ? std::stoll(*field) : 0; }

json WholeOrNull(const std::optional<std::string>& field) { return field ? json(std::stoll(*field)) : json(nullptr); }
json TextOrNull(const std::optional<std::string>& field) { return field ? json(*field) : json(nullptr); }

// The order is fixed by PendingFrom, which reads these columns by position, r[0] to r[10]. A new
// column goes at the end.
constexpr const char* PendingColumns =
    "seq, id, version, recording, frames, pass, scores, music, name, claimed_score, claimed_level";

// Undoes what Add did to the fields: pass and scores come out of Base64, and one that does not
// decode becomes empty. The claimed values stay unset when NULL, so a claim of 0 remains distinct
// from no claim.
PendingGame PendingFrom(const SqlRow& r) {
    PendingGame p;
    p.Seq = Whole(r[0]);
    p.Id = *r[1];
    Submission& s = p.Game;
    s.Version = *r[2];
    s.Recording = *r[3];
    s.Frames = Whole(r[4]);
    s.Pass = Base64Decode(*r[5]).value_or("");
    s.Scores = Base64Decode(*r[6]).value_or("");
    s.MusicOn = *r[7] == "on";
    s.Name = *r[8];
    if (r[9]) s.ClaimedScore = Whole(r[9]);
    if (r[10]) s.ClaimedLevel = Whole(r[10]);
    return p;
}

}  // namespace

// postgres_ is read from db_, so db_ has to be the member initialized first.
Store::Store(const std::string& where)
    : db_(OpenDatabase(where)), postgres_(db_->Kind() == SqlConnection::Dialect::Postgres) {
    Migrate();
}

// The whole upgrade is one transaction, and both databases can roll back table changes: a step
// that fails leaves the old schema with its old version number.
void Store::Migrate() {
    const auto steps = SchemaSteps(postgres_);
    InTransaction(*db_, [&] {
        // Several halls may start at once on one PostgreSQL: one upgrades, the others wait.
        if (postgres_) db_->Run("SELECT pg_advisory_xact_lock(7351)");
        db_->Run("CREATE TABLE IF NOT EXISTS hall_schema (version INTEGER NOT NULL)");
        auto rows = db_->Run("SELECT version FROM hall_schema");
        if (rows.empty()) db_->Run("INSERT INTO hall_schema (version) VALUES (0)");
        std::int64_t version = rows.empty() ? 0 : Whole(rows[0][0]);
        // Steps this program does not know may have changed the meaning of the table, so it
        // refuses to start on it and changes nothing.
        if (version > static_cast<std::int64_t>(steps.size()))
            throw std::runtime_error("the database was made by a newer hall (schema " + std::to_string(version) + ")");
        for (; version < static_cast<std::int64_t>(steps.size()); ++version)
            db_->Run(steps[static_cast<std::size_t>(version)]);
        // No WHERE is needed: the table holds a single row, inserted above on the first start.
        db_->Run("UPDATE hall_schema SET version = ?", {version});
    });
}

// The digest column is UNIQUE, so at most one row comes back.
std::optional<std::string> Store::IdOf(const Submission& s) {
    auto rows = db_->Run("SELECT id FROM games WHERE digest = ?", {s.Digest()});
    if (rows.empty()) return std::nullopt;
    return rows[0][0];
}

namespace {

AddResult Stored(const std::string& id, bool isNew) {
    AddResult added;
    added.Id = id;
    added.New = isNew;
    return added;
}

}  // namespace

// Why the client may store no more now, and for how long; nothing while it may.
std::optional<AddResult> Store::OverDailyShare(const std::string& client, std::int64_t bytes, std::int64_t now) {
    constexpr std::int64_t Day = 86'400'000'000;
    // An aggregate without GROUP BY gives one row even when no game matches, so [0] exists. SUM
    // would then be NULL, hence COALESCE; MIN stays NULL and is handled below. The window slides
    // with now and does not start at midnight.
    const SqlRow today = db_->Run(
        "SELECT COUNT(*), COALESCE(SUM(stored_bytes), 0), MIN(submitted_at) FROM games"
        " WHERE client = ? AND submitted_at > ?",
        {client, now - Day})[0];
    AddResult refused;
    // The count is of games already stored, so reaching the limit refuses the next one. The bytes
    // include the new game, which may fill the share exactly.
    if (Whole(today[0]) >= MaxGamesADay)
        refused.Refused = "this address has sent " + std::to_string(MaxGamesADay) +
                          " games in 24 hours, the most the hall takes; try again later";
    else if (Whole(today[1]) + bytes > MaxBytesADay)
        refused.Refused = "this address has sent " + std::to_string(MaxBytesADay / (std::int64_t{1024} * 1024)) +
                          " MB of games in 24 hours, the most the hall takes; try again later";
    else
        return std::nullopt;
    // With no game in the window, a single submission larger than the whole share was refused, and
    // the wait is a full day.
    const std::int64_t oldest = today[2] ? Whole(today[2]) : now;
    // The wait lasts until the oldest game leaves the window, rounded up to whole seconds so the
    // client does not come back too early. A game sent 23 hours ago leaves 3'600'000'000
    // microseconds, thus 3600 seconds; half a second left gives 1.
    refused.RetryAfterSeconds = std::max<std::int64_t>(1, (oldest + Day - now + 999'999) / 1'000'000);
    return refused;
}

// The client's next turn: after its games pending, and never before the turn being served, so
// a client that comes back after a pause does not go ahead of those waiting.
std::int64_t Store::NextTurn(const std::string& client) {
    const SqlRow turns = db_->Run(
        "SELECT (SELECT MIN(turn) FROM games WHERE status = 'pending'),"
        " (SELECT MAX(turn) FROM games WHERE status = 'pending' AND client = ?)",
        {client})[0];
    // Nothing pending gives NULL and so turn 0: the numbering starts afresh whenever the queue
    // runs empty.
    const std::int64_t serving = Whole(turns[0]);
    // If one client waits with turns 5, 6 and 7, its next game gets 8, while a newcomer gets 5.
    // Ordered by turn and then seq, the newcomer comes right after the first client's turn 5 and
    // before its 6.
    return turns[1] ? std::max(serving, Whole(turns[1]) + 1) : serving;
}

AddResult Store::Add(const Submission& s, const std::string& client) {
    const std::string digest = s.Digest();
    auto existing = [&] { return IdOf(s); };
    auto add = [&] {
        return InTransaction(*db_, [&]() -> AddResult {
            // Looked up before the daily share, so sending a known game again returns its id and
            // is never refused.
            if (auto id = existing()) return Stored(*id, false);
            // One client's submissions at a time: its share and its turn are counted once each.
            if (postgres_) db_->Run("SELECT pg_advisory_xact_lock(7352, hashtext(?))", {client});
            // Both fields are stored as Base64 text, and the share counts them at that size: 3
            // bytes count as 4.
            const std::string pass = Base64Encode(s.Pass), scores = Base64Encode(s.Scores);
            const auto bytes = static_cast<std::int64_t>(s.Version.size() + s.Recording.size() + pass.size() +
                                                         scores.size() + s.Name.size());
            const std::int64_t now = NowMicros();
            // Returning a refusal commits a transaction that has written nothing.
            if (auto refused = OverDailyShare(client, bytes, now)) return *refused;
            // The public id is the start of the digest. The column is UNIQUE too, so another game
            // with the same 16 characters makes the INSERT fail, and as its full digest differs,
            // the catch below rethrows.
            const std::string id = digest.substr(0, 16);
            auto claimed = [](const std::optional<std::int64_t>& v) { return v ? SqlValue(*v) : SqlValue(); };
            // NextTurn runs while the values are gathered, before the row exists, so the game does
            // not count itself. Status, taken and hidden take their defaults: pending, 0 and 0.
            db_->Run(
                "INSERT INTO games (id, digest, version, recording, frames, pass, scores, music, name,"
                " claimed_score, claimed_level, client, submitted_at, turn, stored_bytes)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, digest, s.Version, s.Recording, s.Frames, pass, scores, std::string(s.MusicOn ? "on" : "off"),
                 s.Name, claimed(s.ClaimedScore), claimed(s.ClaimedLevel), client, now, NextTurn(client), bytes});
            return Stored(id, true);
        });
    };
    try {
        // InTransaction has rolled back by the time the catch runs. The lookup depends on that:
        // PostgreSQL refuses further statements in a transaction that has failed.
        return add();
    } catch (const std::exception&) {
        // Another hall added the same submission a moment before: its id is the answer.
        if (auto id = existing()) return Stored(*id, false);
        throw;
    }
}

std::int64_t Store::PendingCount() {
    // Games a worker holds are counted too, since their status changes only in Finish.
    return Whole(db_->Run("SELECT COUNT(*) FROM games WHERE status = 'pending'")[0][0]);
}

namespace {

// The games in the table: accepted, shown, with points (0-point games accepted by older halls
// keep their records and stay out).
constexpr const char* InTable = "status = 'accepted' AND hidden = 0 AND score > 0";
// RankOf and Around spell this same order out as comparisons; a change here must be made there as
// well, or ranks and rows disagree.
constexpr const char* TableOrder = "ORDER BY score DESC, judged_at, seq";
// Read by position in TableGame, r[0] to r[5]. TableGame leaves out seq, r[6], which is there for
// RankOf, and Around appends a column of its own as r[7].
constexpr const char* TableColumns = "id, final_name, score, level, played_frames, judged_at, seq";
constexpr std::int64_t Week = std::int64_t{7} * 86400;

std::int64_t SinceMicros(std::int64_t sinceSeconds) {
    // Zero or a negative number means all time: the result 0 lies before any real judging time.
    return sinceSeconds > 0 ? NowMicros() - sinceSeconds * 1'000'000 : 0;
}

// A row of TableColumns as the table's answers give it.
json TableGame(const SqlRow& r) {
    return {{"id", *r[0]},          {"name", r[1].value_or("")}, {"score", Whole(r[2])},
            {"level", Whole(r[3])}, {"frames", Whole(r[4])},     {"at", IsoUtc(Whole(r[5]))}};
}

}  // namespace

std::int64_t Store::RankOf(std::int64_t score, std::int64_t judgedAt, std::int64_t seq, std::int64_t since) {
    // Counts the games ahead and adds one. The comparisons are strict, so the game does not count
    // itself. With scores 900, 700 and 700, the later judged 700 has one higher score and one
    // earlier tie ahead of it: rank 3.
    auto rows = db_->Run("SELECT COUNT(*) FROM games WHERE " + std::string(InTable) +
                             " AND judged_at >= ? AND"
                             " (score > ? OR (score = ? AND (judged_at < ? OR (judged_at = ? AND seq < ?))))",
                         {since, score, score, judgedAt, judgedAt, seq});
    return Whole(rows[0][0]) + 1;
}

std::optional<json> Store::Status(const std::string& id) {
    auto rows = db_->Run(
        "SELECT id, status, reason, score, level, played_frames, final_name, name, ending, hidden, judged_at, seq"
        " FROM games WHERE id = ?",
        {id});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    const bool accepted = *r[1] == "accepted", hidden = Whole(r[9]) != 0;
    // Until a final name is stored, the submitted one is shown. Both ranks stay null unless the
    // game is in the table.
    json status = {{"id", *r[0]},
                   {"status", *r[1]},
                   {"reason", TextOrNull(r[2])},
                   {"score", WholeOrNull(r[3])},
                   {"level", WholeOrNull(r[4])},
                   {"frames", WholeOrNull(r[5])},
                   {"name", r[6] ? *r[6] : *r[7]},
                   {"ending", TextOrNull(r[8])},
                   {"rank", nullptr},
                   {"rank_week", nullptr},
                   {"at", r[10] ? json(IsoUtc(Whole(r[10]))) : json(nullptr)}};
    // The same test as InTable, written in C++; the two must change together.
    if (accepted && !hidden && Whole(r[3]) > 0) {
        // The start of the week is taken once, so that the check and the count use the same edge.
        const std::int64_t judgedAt = Whole(r[10]), weekFrom = SinceMicros(Week);
        status["rank"] = RankOf(Whole(r[3]), judgedAt, Whole(r[11]));
        if (judgedAt >= weekFrom) status["rank_week"] = RankOf(Whole(r[3]), judgedAt, Whole(r[11]), weekFrom);
    }
    if (hidden) status["hidden"] = true;
    return status;
}

std::optional<json> Store::Recording(const std::string& id) {
    // Works for a game of any status, not just a pending one; only the name of the column list
    // says otherwise.
    auto rows = db_->Run("SELECT " + std::string(PendingColumns) + " FROM games WHERE id = ?", {id});
    if (rows.empty()) return std::nullopt;
    return PendingFrom(rows[0]).Game.RecordingJson();
}

json Store::Top(int n, std::int64_t sinceSeconds) {
    auto rows = db_->Run("SELECT " + std::string(TableColumns) + " FROM games WHERE " + InTable +
                             " AND judged_at >= ? " + TableOrder + " LIMIT ?",
                         {SinceMicros(sinceSeconds), std::int64_t{n}});
    json games = json::array();
    for (const auto& r : rows) {
        games.push_back(TableGame(r));
        // The size is read after the push, so the first game gets rank 1. These ranks agree with
        // RankOf because order and window are the same.
        games.back()["rank"] = games.size();
    }
    return {{"games", games}};
}

std::optional<PendingGame> Store::TakePending() {
    const std::string pick = "SELECT " + std::string(PendingColumns) + " FROM games WHERE status = 'pending'";
    // InTransaction would commit on return and so drop the row lock that marks the game as taken.
    // SKIP LOCKED lets other workers pass over it to the next one; if this session dies, the lock
    // goes with it and the game can be taken again.
    if (postgres_) {
        db_->Run("BEGIN");
        try {
            auto rows = db_->Run(pick + " ORDER BY turn, seq LIMIT 1 FOR UPDATE SKIP LOCKED");
            if (!rows.empty()) return PendingFrom(rows[0]);  // the transaction stays open
            db_->Run("COMMIT");
            return std::nullopt;
        } catch (...) {
            db_->Run("ROLLBACK");
            throw;
        }
    }
    return InTransaction(*db_, [&]() -> std::optional<PendingGame> {
        // Choosing and marking happen in one write transaction, so no two workers get the same
        // row. The mark is stored in the file and outlives the process.
        auto rows = db_->Run(pick + " AND taken = 0 ORDER BY turn, seq LIMIT 1");
        if (rows.empty()) return std::nullopt;
        PendingGame game = PendingFrom(rows[0]);
        db_->Run("UPDATE games SET taken = 1 WHERE seq = ?", {game.Seq});
        return game;
    });
}

// held tells whether the transaction opened by TakePending is still open on this connection;
// SQLite ignores it. The result is the verdict as stored, which may differ from the one passed in,
// or nothing when the game is gone, locked by another worker or already judged at another time. A
// retry must pass the same judgedAt, as that is how it recognizes its own earlier write.
std::optional<Verdict> Store::Finish(const PendingGame& game, const Verdict& verdict, std::int64_t judgedAt,
                                     bool held) {
    auto write = [&]() -> std::optional<Verdict> {
        // Taken again after a broken session, the row lock is gone: another worker may hold it.
        const bool lock = postgres_ && !held;
        auto rows = db_->Run(std::string("SELECT status, judged_at, reason FROM games WHERE seq = ?") +
                                 (lock ? " FOR UPDATE SKIP LOCKED" : ""),
                             {game.Seq});
        if (rows.empty()) return std::nullopt;
        const SqlRow& row = rows[0];
        if (*row[0] != "pending") {
            // Judged at this verdict's own microsecond: an earlier try's, committed unheard.
            if (Whole(row[1]) != judgedAt) return std::nullopt;
            Verdict stored = verdict;
            // The earlier try may have turned an accepted verdict into a refusal for a duplicate;
            // the caller must hear that one.
            if (*row[0] != "accepted") {
                stored.Accepted = false;
                stored.Reason = row[2].value_or("");
            }
            return stored;
        }
        Verdict v = verdict;
        if (v.Accepted) {
            // Workers accepting the same game take turns here: the second sees the first's row
            // instead of meeting the accepted-once index.
            if (postgres_) db_->Run("SELECT pg_advisory_xact_lock(hashtextextended(?, 7351))", {v.GameKey});
            // On SQLite no lock is needed before this, as the transaction already keeps other
            // writers out.
            auto first = db_->Run("SELECT id FROM games WHERE status = 'accepted' AND game_key = ? AND seq <> ?",
                                  {v.GameKey, game.Seq});
            if (!first.empty()) {
                v.Accepted = false;
                v.Reason = "the same game was accepted before, as " + first[0][0].value_or("");
            }
        }
        // An empty Ending marks a verdict without a played result, whose score, level, frames and
        // name are stored as NULL rather than 0. A refused duplicate keeps its result but gets no
        // game_key, so only accepted rows carry one.
        db_->Run(
            "UPDATE games SET status = ?, taken = 0, reason = ?, score = ?, level = ?, played_frames = ?,"
            " ending = ?, final_name = ?, game_key = ?, judged_at = ? WHERE seq = ?",
            {std::string(v.Accepted ? "accepted" : "refused"), v.Accepted ? SqlValue() : SqlValue(v.Reason),
             v.Ending.empty() ? SqlValue() : SqlValue(v.Score), v.Ending.empty() ? SqlValue() : SqlValue(v.Level),
             v.Ending.empty() ? SqlValue() : SqlValue(v.Frames), v.Ending.empty() ? SqlValue() : SqlValue(v.Ending),
             v.Ending.empty() ? SqlValue() : SqlValue(v.Name), v.Accepted ? SqlValue(v.GameKey) : SqlValue(), judgedAt,
             game.Seq});
        return v;
    };
    if (!postgres_) return InTransaction(*db_, write);
    try {
        if (!held) db_->Run("BEGIN");
        auto written = write();
        // Also reached when nothing was written: the transaction has to end either way, to free
        // the connection and its locks.
        db_->Run("COMMIT");
        return written;
    } catch (...) {
        // This ends the transaction of TakePending too, so a further try for the same game has to
        // pass held as false.
        try {
            db_->Run("ROLLBACK");
        } catch (...) {
            db_->Abandon();
        }
        throw;
    }
}

// The game keeps its turn and thus its place in the queue. On PostgreSQL nothing was written when
// it was taken, so ending the open transaction is enough.
void Store::HandBack(const PendingGame& game) {
    if (postgres_) {
        db_->Run("ROLLBACK");
        return;
    }
    InTransaction(*db_, [&] { db_->Run("UPDATE games SET taken = 0 WHERE seq = ?", {game.Seq}); });
}

void Store::ReleaseTaken() {
    if (postgres_) return;  // a row lock ends with its session: nothing stays taken
    // Clears every mark, including that of a worker still judging, so it belongs before the
    // workers start.
    InTransaction(*db_, [&] { db_->Run("UPDATE games SET taken = 0 WHERE status = 'pending' AND taken = 1"); });
}

bool Store::SetHidden(const std::string& id, bool hidden) {
    return InTransaction(*db_, [&] {
        // Run does not tell how many rows an UPDATE changed, so the id is looked up first. Hiding
        // a hidden game again still returns true.
        auto rows = db_->Run("SELECT seq FROM games WHERE id = ?", {id});
        if (rows.empty()) return false;
        db_->Run("UPDATE games SET hidden = ? WHERE id = ?", {std::int64_t{hidden ? 1 : 0}, id});
        return true;
    });
}

std::optional<json> Store::Player(const std::string& name, int n) {
    const std::string pick =
        "SELECT " + std::string(TableColumns) + " FROM games WHERE " + InTable + " AND final_name = ? ";
    // A player whose games are all pending, refused, hidden or without points gives nothing, the
    // same as an unknown name.
    auto best = db_->Run(pick + TableOrder + " LIMIT ?", {name, std::int64_t{n}});
    if (best.empty()) return std::nullopt;
    auto latest = db_->Run(pick + "ORDER BY judged_at DESC, seq DESC LIMIT ?", {name, std::int64_t{n}});
    auto count = db_->Run("SELECT COUNT(*) FROM games WHERE " + std::string(InTable) + " AND final_name = ?", {name});
    // The ranks are places among everybody's games of all time, not within the player's own list,
    // and cost one query a row.
    auto ranked = [&](const SqlRows& rows) {
        json games = json::array();
        for (const auto& r : rows) {
            games.push_back(TableGame(r));
            games.back()["rank"] = RankOf(Whole(r[2]), Whole(r[5]), Whole(r[6]));
        }
        return games;
    };
    return json{{"name", name}, {"count", Whole(count[0][0])}, {"games", ranked(best)}, {"latest", ranked(latest)}};
}

Store::AroundResult Store::Around(const std::string& id, int n, std::int64_t sinceSeconds, json& out) {
    // Fixed once for all the queries below; taken anew each time, the window would move between
    // them.
    const std::int64_t since = SinceMicros(sinceSeconds);
    // The extra column r[7] tells a game outside the table from an unknown id. A pending game has
    // a NULL judged_at, and the CASE gives 0 for it.
    auto found = db_->Run("SELECT " + std::string(TableColumns) + ", CASE WHEN " + InTable +
                              " AND judged_at >= ? THEN 1 ELSE 0 END FROM games WHERE id = ?",
                          {since, id});
    if (found.empty()) return AroundResult::NoSuchGame;
    const SqlRow& game = found[0];
    if (Whole(game[7]) == 0) return AroundResult::NotInTable;
    const std::int64_t score = Whole(game[2]), judgedAt = Whole(game[5]), seq = Whole(game[6]);
    const std::int64_t rank = RankOf(score, judgedAt, seq, since);
    const std::string from =
        "SELECT " + std::string(TableColumns) + " FROM games WHERE " + InTable + " AND judged_at >= ? AND ";
    // Above: the nearest first, turned round below so the table reads best first.
    auto above = db_->Run(from +
                              "(score > ? OR (score = ? AND (judged_at < ? OR (judged_at = ? AND seq < ?))))"
                              " ORDER BY score, judged_at DESC, seq DESC LIMIT ?",
                          {since, score, score, judgedAt, judgedAt, seq, std::int64_t{n}});
    // The mirror image of the comparison above. Both are strict, so the game itself is in neither
    // list and is added between them.
    auto below = db_->Run(from + "(score < ? OR (score = ? AND (judged_at > ? OR (judged_at = ? AND seq > ?)))) " +
                              TableOrder + " LIMIT ?",
                          {since, score, score, judgedAt, judgedAt, seq, std::int64_t{n}});
    json games = json::array();
    // With rank 10 and three games above, the numbering starts at 7 and the game itself gets 10.
    // Near the top fewer come back: rank 2 has one above and starts at 1, whatever n is.
    std::int64_t place = rank - static_cast<std::int64_t>(above.size());
    for (auto r = above.rbegin(); r != above.rend(); ++r) {
        games.push_back(TableGame(*r));
        games.back()["rank"] = place++;
    }
    games.push_back(TableGame(game));
    games.back()["rank"] = place++;
    for (const auto& r : below) {
        games.push_back(TableGame(r));
        games.back()["rank"] = place++;
    }
    // Set only here, so the caller's value is untouched when the game is not found or not in the
    // table.
    out = {{"games", games}, {"rank", rank}};
    return AroundResult::Found;
}

}  // namespace orvanta::hall
