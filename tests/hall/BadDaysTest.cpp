// The hall on the database's bad days: errors sorted into the database's and the statement's,
// connections that saw the database go closed, PostgreSQL stopped under load and started again,
// a full disk during a verdict, two workers accepting one game at once, and the scratch folders
// a killed hall leaves.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "HallApiFixture.h"
#include "hall/Sql.h"
#include "hall/StorePool.h"

namespace orvanta::test {
namespace {

using hall::DatabaseUnavailable;

// A folder of the test's own, removed at the end.
struct Folder {
    // Failure is thrown because the fatal googletest assertions return from a void function and
    // cannot be used in a constructor.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "orvanta-baddays-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~Folder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    fs::path Path;
};

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The log's lines that name the game.
std::string LinesWith(const std::string& log, const std::string& id) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(id) != std::string::npos) out += line + "\n";
    return out;
}

// Gives the id of a game that was taken, and an empty string when there was no answer or any
// status but 202. Callers use the empty string as "not stored".
std::string IdIn(const httplib::Result& res) {
    if (!res || res->status != 202) return {};
    return json::parse(res->body, nullptr, false).value("id", "");
}

// What a request gets while the database is away. The server answers every exception with 500
// today; once it answers DatabaseUnavailable itself this is 503 with Retry-After and the reason.
void ExpectUnavailable(const httplib::Result& res, const std::string& reason, const std::string& what) {
    // The fatal assertion leaves this function alone; the calling test goes on with its next
    // request.
    ASSERT_TRUE(res) << what << ": no answer";
    EXPECT_EQ(res->status, 503) << what << ": " << res->body;
    EXPECT_EQ(res->get_header_value("Retry-After"), "5") << what;
    EXPECT_EQ(json::parse(res->body, nullptr, false).value("error", ""), reason) << what;
}

TEST(DatabaseBadDays, ErrorsAreTheDatabasesBadDayOrTheStatementsFault) {
    // No reason means that the statement itself is at fault and trying again would not help. The
    // extended codes matter too: SQLITE_IOERR_WRITE is 778, whose low byte is 10, SQLITE_IOERR,
    // and it must be sorted like the plain code.
    const std::vector<std::pair<int, std::optional<std::string>>> sqlite = {
        {SQLITE_FULL, hall::DatabaseFull},
        {SQLITE_IOERR, hall::DatabaseUnreachable},
        {SQLITE_IOERR_WRITE, hall::DatabaseUnreachable},
        {SQLITE_IOERR_FSYNC, hall::DatabaseUnreachable},
        {SQLITE_CANTOPEN, hall::DatabaseUnreachable},
        {SQLITE_BUSY, hall::DatabaseBusy},
        {SQLITE_BUSY_SNAPSHOT, hall::DatabaseBusy},
        {SQLITE_LOCKED, hall::DatabaseBusy},
        {SQLITE_ERROR, std::nullopt},
        {SQLITE_CONSTRAINT_UNIQUE, std::nullopt},
        {SQLITE_CORRUPT, std::nullopt},
        {SQLITE_MISMATCH, std::nullopt},
    };
    for (const auto& [code, reason] : sqlite) EXPECT_EQ(hall::SqliteBadDay(code), reason) << "SQLite code " << code;

    // The first two characters, the class, do not settle the matter: 57P01 is a bad day while
    // 57014 and 57P04 are not, and in class 53 a full disk has a reason of its own. A state cut
    // short or empty, which names no known error, gives no reason either.
    const std::vector<std::pair<std::string, std::optional<std::string>>> postgres = {
        {"08000", hall::DatabaseUnreachable},  // connection exception
        {"08006", hall::DatabaseUnreachable},  // connection failure
        {"08001", hall::DatabaseUnreachable},  // cannot establish
        {"57P01", hall::DatabaseUnreachable},  // admin shutdown
        {"57P02", hall::DatabaseUnreachable},  // crash shutdown
        {"57P03", hall::DatabaseUnreachable},  // cannot connect now
        {"53100", hall::DatabaseFull},         // disk full
        {"53000", hall::DatabaseBusy},         // insufficient resources
        {"53200", hall::DatabaseBusy},         // out of memory
        {"53300", hall::DatabaseBusy},         // too many connections
        {"57014", std::nullopt},               // query cancelled: this statement's
        {"57P04", std::nullopt},               // database dropped: not coming back
        {"23505", std::nullopt},               // unique violation
        {"42601", std::nullopt},               // syntax error
        {"25P02", std::nullopt},               // in failed transaction
        {"08", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [state, reason] : postgres) EXPECT_EQ(hall::PostgresBadDay(state), reason) << "SQLSTATE " << state;

    // The parameter is joined with "?" when the URL has no query and with "&" when it has one; a
    // timeout already chosen is left as it is.
    const std::vector<std::pair<std::string, std::string>> urls = {
        {"postgresql://h/db", "postgresql://h/db?connect_timeout=3"},
        {"postgresql:///db?host=/run&port=5", "postgresql:///db?host=/run&port=5&connect_timeout=3"},
        {"postgres://h/db?connect_timeout=30", "postgres://h/db?connect_timeout=30"},
    };
    for (const auto& [url, connected] : urls) EXPECT_EQ(hall::WithConnectTimeout(url), connected);
}

TEST(DatabaseBadDays, SqliteThrowsUnavailableForAFullOrMissingDatabaseOnly) {
    Folder dir;
    // SQLite creates a missing file but not a missing folder, so opening fails whoever runs the
    // test.
    try {
        hall::OpenDatabase((dir.Path / "no-such-folder" / "hall.db").string());
        ADD_FAILURE() << "a database in a missing folder opened";
    } catch (const DatabaseUnavailable& e) {
        EXPECT_STREQ(e.what(), hall::DatabaseUnreachable);
        // The exception keeps two texts: what() is a fixed reason without paths, and Detail holds
        // the particulars, here the folder.
        EXPECT_NE(e.Detail.find("no-such-folder"), std::string::npos) << e.Detail;
    }

    auto db = hall::OpenDatabase((dir.Path / "hall.db").string());
    db->Run("CREATE TABLE t (k TEXT UNIQUE, v TEXT)");
    db->Run("INSERT INTO t (k, v) VALUES ('a', 'x')");
    // The inner catch singles out DatabaseUnavailable and reports it; any other exception goes on
    // to the outer check, which wants a runtime_error.
    EXPECT_THROW(
        {
            try {
                db->Run("INSERT INTO t (k, v) VALUES ('a', 'y')");
            } catch (const DatabaseUnavailable&) {
                ADD_FAILURE() << "a constraint is the statement's fault";
            }
        },
        std::runtime_error);
    EXPECT_TRUE(db->Usable()) << "a statement's fault leaves the session usable";

    // The page limit is this connection's own: the file is as full as SQLite lets it be.
    const auto pages = std::stoll(*db->Run("PRAGMA page_count")[0][0]);
    // Two pages more than the file has now. At a page size of 4,096 bytes that is 8,192 bytes,
    // against the 200,000 the loop tries to insert, so the limit is met within the first few rows.
    db->Run("PRAGMA max_page_count = " + std::to_string(pages + 2));
    try {
        for (int i = 0; i < 100; ++i)
            db->Run("INSERT INTO t (k, v) VALUES (?, ?)", {std::to_string(i), std::string(2000, 'v')});
        ADD_FAILURE() << "a hundred rows of 2,000 bytes fitted in two pages";
    } catch (const DatabaseUnavailable& e) {
        EXPECT_STREQ(e.what(), hall::DatabaseFull);
        EXPECT_FALSE(e.Detail.empty());
    }
    // Unlike the constraint above, a full database leaves the session marked unusable, although
    // the connection itself is still open.
    EXPECT_FALSE(db->Usable());
}

TEST(DatabaseBadDays, PoolTellsABorrowerTheHallIsBusyAfterItsWait) {
    Folder dir;
    // One connection and a wait of 200 milliseconds, so that the refused borrower is answered
    // quickly.
    hall::StorePool pool((dir.Path / "hall.db").string(), 1, std::chrono::milliseconds(200));
    {
        // Held to the end of the block: the second borrower can get nothing until its wait runs
        // out.
        auto held = pool.Borrow();
        try {
            pool.Borrow();
            ADD_FAILURE() << "a second connection from a pool of one";
        } catch (const DatabaseUnavailable& e) {
            EXPECT_STREQ(e.what(), "the hall is busy; try again later");
        }
    }
    // A borrower whose work threw hands back no connection it cannot vouch for, nor a place.
    try {
        // The lease is destroyed while the exception unwinds, which is how the pool learns that
        // the work did not end normally.
        auto lease = pool.Borrow();
        lease->Status("0123456789abcdef");
        throw std::logic_error("the request's own fault");
    } catch (const std::logic_error&) {
    }
    // In a pool of one, a place lost with the thrown request would make this wait and then throw.
    // An unknown id gives no status, so the answer also shows a connection that works.
    EXPECT_EQ(pool.Borrow()->Status("0123456789abcdef"), std::nullopt);
}

TEST(DatabaseBadDays, PoolOpensNewConnectionsOncePostgresIsBack) {
    if (!Cluster().Available()) GTEST_SKIP() << Cluster().Why();
    Cluster().Reset();
    hall::StorePool pool(Cluster().Url(), 3);
    {
        // Three leases held at the same time force three separate connections, and the query on
        // each makes sure it has really been used.
        auto a = pool.Borrow(), b = pool.Borrow(), c = pool.Borrow();
        for (auto* lease : {&a, &b, &c}) EXPECT_EQ((*lease)->Status("0123456789abcdef"), std::nullopt);
    }
    // Stopping the server ends all three sessions while the pool still holds them idle.
    Cluster().Stop();
    Cluster().Start();
    // The first borrower may meet a session that died with the server; it tells of the others.
    try {
        pool.Borrow()->Status("0123456789abcdef");
    } catch (const DatabaseUnavailable& e) {
        EXPECT_STREQ(e.what(), hall::DatabaseUnreachable) << e.Detail;
    }
    // Again three at once, so every place in the pool is tried. After the one failure allowed
    // above, no borrower may be handed another dead session; the further rounds show that the new
    // connections can be returned and lent again.
    for (int i = 0; i < 3; ++i) {
        auto a = pool.Borrow(), b = pool.Borrow(), c = pool.Borrow();
        for (auto* lease : {&a, &b, &c}) EXPECT_NO_THROW((*lease)->Status("0123456789abcdef")) << "round " << i;
    }
}

TEST(HallOnPostgres, StoppedUnderLoadAndStartedAgainLosesNothing) {
    if (!Cluster().Available()) GTEST_SKIP() << Cluster().Why();
    Cluster().Reset();
    Folder dir;
    const int metricsPort = FreePort();
    HallProcess hall(Cluster().Url(),
                     {"--workers", "2", "--rate", "0", "--metrics", "127.0.0.1:" + std::to_string(metricsPort)},
                     dir.Path / "hall.log");
    httplib::Client metrics("127.0.0.1", metricsPort);
    // False as well when the metrics page does not answer, so waiting for 0 is not satisfied by a
    // hall that has gone away. The newline ends the number.
    auto databaseUp = [&](int up) {
        auto res = metrics.Get("/metrics");
        return res && res->body.find("orvanta_hall_database_up " + std::to_string(up) + "\n") != std::string::npos;
    };

    std::atomic<bool> done{false};
    // Every post takes a fresh number, from the clients and from the test itself, and uses it as
    // its length in frames. No two are then the same submission, which would get an old id back.
    std::atomic<int> next{0};
    // Guards ids, answers and lost while the clients run.
    std::mutex mutex;
    std::vector<std::string> ids;        // answered 202
    std::map<std::string, int> answers;  // "POST 202", "GET 500", ... and "none"
    std::set<std::string> lost;          // an id answered 202 and later not found
    // Tallies answers by request and status, so that the end of the test can judge all of them,
    // those during the outage included.
    auto note = [&](const std::string& what, const httplib::Result& res) {
        std::lock_guard lock(mutex);
        ++answers[res ? what + " " + std::to_string(res->status) : "none"];
    };
    // The games posted are kept within one address's share of the day (200): the clients post
    // until this many are stored, and read all the while.
    std::atomic<std::size_t> postUntil{30};
    auto stored = [&] {
        std::lock_guard lock(mutex);
        return ids.size();
    };
    auto client = [&] {
        httplib::Client http("127.0.0.1", hall.Port());
        http.set_read_timeout(30);
        while (!done) {
            // The check and the later push_back are separate steps, so three clients may pass the
            // mark by two: all see 29 stored, and 32 are stored afterwards.
            if (stored() < postUntil) {
                auto posted = http.Post("/api/games", Body(MenuOnly(400 + next++)).dump(), "application/json");
                note("POST", posted);
                if (const std::string id = IdIn(posted); !id.empty()) {
                    std::lock_guard lock(mutex);
                    ids.push_back(id);
                }
            }
            // An id is picked under the lock, but the request is made without it; a slow answer
            // then holds up neither the other clients nor the test.
            std::string someId;
            {
                std::lock_guard lock(mutex);
                if (!ids.empty()) someId = ids[static_cast<std::size_t>(next) % ids.size()];
            }
            if (!someId.empty()) {
                auto status = http.Get("/api/games/" + someId);
                note("GET", status);
                // Being told that the database is away is fair, but "not found" for a game once
                // answered 202 means that it was lost.
                if (status && status->status == 404) {
                    std::lock_guard lock(mutex);
                    lost.insert(someId);
                }
            }
            note("TOP", http.Get("/api/top"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a client's pace
        }
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < 3; ++i) clients.emplace_back(client);
    auto accepted = [&] {
        std::lock_guard lock(mutex);
        return ids.size();
    };
    // The stop must come with games stored, and some perhaps still queued or being judged, so the
    // test waits for twenty.
    ASSERT_TRUE(WaitFor([&] { return accepted() >= 20; }, std::chrono::seconds(60))) << hall.Log();

    Cluster().Stop();
    // The workers report the loss in the gauge; the strict checks begin after that.
    EXPECT_TRUE(WaitFor([&] { return databaseUp(0); }, std::chrono::seconds(30))) << "the workers never saw it go";
    // Ten seconds down: every request is answered all along, none with a verdict or a game.
    httplib::Client http("127.0.0.1", hall.Port());
    http.set_read_timeout(30);
    const std::string known = ids.front();
    for (const auto downUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < downUntil;) {
        // A fresh submission each time, so that the hall has to reach for the database to store
        // it.
        ExpectUnavailable(http.Post("/api/games", Body(MenuOnly(400 + next++)).dump(), "application/json"),
                          hall::DatabaseUnreachable, "POST");
        ExpectUnavailable(http.Get("/api/games/" + known), hall::DatabaseUnreachable, "GET game");
        ExpectUnavailable(http.Get("/api/top"), hall::DatabaseUnreachable, "GET top");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::size_t acceptedWhileDown = accepted();
    // The clients stop posting at the mark, so it is moved to get load again after the outage.
    // With 30 stored it becomes 60, and the wait further down asks for 50.
    postUntil = acceptedWhileDown + 30;
    Cluster().Start();

    // Back without a restart: a new game is taken and the table read.
    std::string after;
    // The table is read first and a game posted once that works. The first 202 ends the wait, so
    // this one id is unknown to the clients and is added to the list later.
    EXPECT_TRUE(WaitFor(
        [&] {
            auto top = http.Get("/api/top");
            if (!top || top->status != 200) return false;
            after = IdIn(http.Post("/api/games", Body(MenuOnly(400 + next++)).dump(), "application/json"));
            return !after.empty();
        },
        std::chrono::seconds(20)))
        << hall.Log();
    EXPECT_TRUE(WaitFor([&] { return databaseUp(1); }, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitFor([&] { return accepted() >= acceptedWhileDown + 20; }, std::chrono::seconds(60)));
    done = true;
    // Once the threads are joined, ids, answers and lost can be read without the lock.
    for (auto& c : clients) c.join();

    ids.push_back(after);
    for (const auto& id : ids) {
        auto res = http.Get("/api/games/" + id);
        ASSERT_TRUE(res) << id;
        ASSERT_EQ(res->status, 200) << id << ": " << res->body;
        json status;
        // Games taken before the outage, after it, or in the middle of a replay must all reach a
        // verdict; as runs that stay in the menu they are all refused.
        ASSERT_TRUE(WaitFor([&] {
            status = json::parse(http.Get("/api/games/" + id)->body, nullptr, false);
            return status.value("status", "") != "pending";
        })) << id
            << " still pending:\n"
            << hall.Log();
        EXPECT_EQ(status["status"], "refused") << status.dump();
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " games answered 202 were not found later";
    EXPECT_FALSE(answers.contains("none")) << answers["none"] << " requests were left without an answer";
    // The statuses allowed are success and "unavailable". A single 404, 429 or 500 to any client
    // at any time fails the test and is named with its count.
    for (const auto& [what, n] : answers)
        EXPECT_TRUE(what.ends_with(" 200") || what.ends_with(" 202") || what.ends_with(" 503")) << what << ": " << n;

    // A verdict is logged just after it is stored: the log is whole once the hall is gone. One
    // that could not be written while the database was away is written at its next try, which
    // may come a few seconds after the database is back.
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string written = hall.Log();
            return std::all_of(ids.begin(), ids.end(),
                               [&](const std::string& id) { return Count(written, "verify " + id + " ") > 0; });
        },
        std::chrono::seconds(60)))
        << "verdicts kept for a database that is back were never written";
    EXPECT_EQ(hall.Stop(SIGTERM), 0);
    const std::string log = hall.Log();
    // Exactly once: a verdict that had to be tried again may not be recorded twice, nor a game
    // judged again after its verdict was stored.
    for (const auto& id : ids) EXPECT_EQ(Count(log, "verify " + id + " "), 1u) << LinesWith(log, id);
    // An outage in the middle of a verification may delay the verdict, but must not turn into a
    // failed one.
    EXPECT_EQ(Count(log, " failed score="), 0u);
}

// A small tmpfs for the database: mounting needs the right to, else the test is skipped.
struct SmallDisk {
    // Records why mounting failed instead of throwing, so that the test can skip itself with the
    // reason.
    explicit SmallDisk(const fs::path& at) : Path(at) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") == 0)
            Mounted = true;
        else
            Why = std::string("cannot mount a small tmpfs for the database: ") + std::strerror(errno);
    }
    // Detaching works even if something still has a file open there. If nothing was mounted, the
    // path is a plain folder and is left to its owner.
    ~SmallDisk() {
        Free();
        if (Mounted) ::umount2(Path.c_str(), MNT_DETACH);
    }
    // Writes a file until the disk has no room left.
    void Fill() {
        // The disk holds at most 1,024 such blocks. A write that finds no room returns -1 and ends
        // the loop, as it would if the file could not be opened.
        const int fd = ::open((Path / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    // Removing the filler gives the room back; calling it when there is no filler does no harm, as
    // the destructor does after the test has freed the disk itself.
    void Free() {
        std::error_code ec;
        fs::remove(Path / "filler", ec);
    }
    fs::path Path;
    bool Mounted = false;
    std::string Why;
};

TEST(HallOnSqlite, AVerdictMetByAFullDiskIsWrittenOnceThereIsRoom) {
    Folder dir;
    // The order of declaration matters: at the end the hall goes first, then the disk is
    // unmounted, then the folder is removed. The hall's log lies in the folder outside the small
    // disk, so it can still be written when the disk is full.
    SmallDisk disk(dir.Path / "disk");
    if (!disk.Mounted) GTEST_SKIP() << disk.Why;
    HallProcess hall((disk.Path / "hall.db").string(), {"--workers", "1", "--rate", "0"}, dir.Path / "hall.log");
    auto& http = hall.Http();
    ASSERT_TRUE(http.Get("/api/top"));

    // The disk must fill while the game replays: long menu runs give the time, and a run whose
    // verdict was written first is followed by another.
    std::string id;
    std::int64_t frames = 0;
    for (int attempt = 0; attempt < 5 && id.empty(); ++attempt) {
        // One frame less at each attempt makes a new submission; the same one again would return
        // the old id and start no replay.
        frames = 2'000'000 - attempt;
        const std::string candidate = IdIn(http.Post("/api/games", Body(MenuOnly(frames)).dump(), "application/json"));
        ASSERT_FALSE(candidate.empty()) << hall.Log();
        ASSERT_TRUE(WaitFor([&] { return hall.Log().find("verifying " + candidate) != std::string::npos; }))
            << hall.Log();
        // Filled after the game is stored and its replay has begun, so that the verdict is the
        // write that finds no room.
        disk.Fill();
        const std::string full = "cannot write the verdict on " + candidate + " yet: " + hall::DatabaseFull;
        // Either line settles the race: the verdict could not be written, or it was written before
        // the disk was full.
        ASSERT_TRUE(WaitFor([&] {
            const std::string log = hall.Log();
            return log.find(full) != std::string::npos || log.find("verify " + candidate + " ") != std::string::npos;
        })) << hall.Log();
        // If the verdict won the race, the room is given back so that the next attempt can store
        // its game.
        if (hall.Log().find(full) != std::string::npos)
            id = candidate;
        else
            disk.Free();
    }
    ASSERT_FALSE(id.empty()) << "every replay ended before the disk was full:\n" << hall.Log();

    // Reading still works on a full disk, and the game stays pending because its verdict is not
    // stored yet.
    EXPECT_EQ(json::parse(http.Get("/api/games/" + id)->body)["status"], "pending");
    ExpectUnavailable(http.Post("/api/games", Body(MenuOnly(1000)).dump(), "application/json"), hall::DatabaseFull,
                      "POST on a full disk");
    // The worker keeps the verdict and tries again, on a new connection.
    const std::string full = "cannot write the verdict on " + id + " yet: " + hall::DatabaseFull;
    // The second such line shows that the worker has tried again by itself and met the same full
    // disk.
    EXPECT_TRUE(WaitFor([&] { return Count(hall.Log(), full) >= 2; })) << hall.Log();

    disk.Free();
    json status;
    // Nothing is posted or restarted between freeing the disk and this wait, so the verdict must
    // come from the worker's own next try.
    ASSERT_TRUE(WaitFor([&] {
        status = json::parse(http.Get("/api/games/" + id)->body, nullptr, false);
        return status.value("status", "") != "pending";
    })) << hall.Log();
    EXPECT_EQ(status["status"], "refused");
    // The reason names the first frame over the limit, 216,001, not the nearly 2,000,000 of the
    // recording, so it reads the same whichever attempt was used.
    EXPECT_EQ(status["reason"], "the recording spends 216001 frames outside play before its game (at most 216000)");
    // The submission that was refused while the disk was full is now taken.
    EXPECT_FALSE(IdIn(http.Post("/api/games", Body(MenuOnly(1000)).dump(), "application/json")).empty());
    EXPECT_EQ(hall.Stop(SIGTERM), 0);
    EXPECT_EQ(Count(hall.Log(), "verify " + id + " "), 1u) << hall.Log();
}

// A name of its own gives these tests a suite apart from HallApi, with the same fixture and
// databases.
class HallBadDays : public HallApi {};
HALL_DATABASES(HallBadDays);

TEST_P(HallBadDays, CutsOfOneGameJudgedAtOnceAreOneAcceptedAndTheRestDuplicates) {
    const int metricsPort = FreePort();
    auto hall = Start({"--workers", "4", "--rate", "0", "--metrics", "127.0.0.1:" + std::to_string(metricsPort)});
    std::vector<std::string> ids;
    for (int cut = 0; cut < 8; ++cut) {
        hall::Submission s = PlayedGame().Game;
        // The cuts are 0, 10, 20 and so on up to 70 frames later: eight submissions with ids of
        // their own, but one and the same game.
        s.Frames += 10 * cut;
        ids.push_back(Post(*hall, Body(s)));
    }
    std::string acceptedId;
    std::vector<json> refused;
    // Which cut wins depends on the workers, so the test finds the accepted one instead of
    // expecting the first.
    for (const auto& id : ids) {
        const json status = Judged(*hall, id);
        if (status["status"] == "accepted") {
            EXPECT_TRUE(acceptedId.empty()) << "accepted twice: " << acceptedId << " and " << id;
            acceptedId = id;
        } else {
            refused.push_back(status);
        }
    }
    ASSERT_FALSE(acceptedId.empty());
    ASSERT_EQ(refused.size(), ids.size() - 1);
    // Even a worker that found no accepted game when it began must end by naming the winner, since
    // four of them judge side by side.
    for (const auto& status : refused)
        EXPECT_EQ(status["reason"], "the same game was accepted before, as " + acceptedId) << status.dump();

    httplib::Client metrics("127.0.0.1", metricsPort);
    auto text = metrics.Get("/metrics");
    ASSERT_TRUE(text);
    EXPECT_NE(text->body.find("orvanta_hall_verifications_total{outcome=\"accepted\"} 1\n"), std::string::npos)
        << text->body;
    // Eight verdicts in all, one accepted and seven duplicates. The status calls a duplicate
    // "refused", while the metrics and the log count it apart.
    EXPECT_NE(text->body.find("orvanta_hall_verifications_total{outcome=\"duplicate\"} 7\n"), std::string::npos)
        << text->body;
    EXPECT_EQ(text->body.find("outcome=\"failed\""), std::string::npos) << text->body;
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
    const std::string log = hall->Log();
    for (const auto& id : ids)
        EXPECT_EQ(Count(log, "verify " + id + (id == acceptedId ? " accepted" : " duplicate")), 1u) << id << "\n"
                                                                                                    << log;
    // Losing the race to another worker is an ordinary verdict, not trouble with the database to
    // be tried again.
    EXPECT_EQ(Count(log, "cannot write the verdict"), 0u) << log;
}

// Matches names that start with the prefix, so the database and the logs in the same folder are
// left out.
std::set<fs::path> ScratchFoldersIn(const fs::path& dir) {
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("orvanta-hall-", 0) == 0) found.insert(entry.path());
    return found;
}

// Gives an empty string both when the file is missing and when it is empty, as in a folder whose
// hall has not written its number yet.
std::string PidIn(const fs::path& folder) {
    std::ifstream in(folder / "hall.pid");
    std::string pid;
    std::getline(in, pid);
    return pid;
}

TEST(HallScratch, AKilledHallsFolderGoesWithTheNextStartAndALiveHallsStays) {
    Folder dir;
    const std::string db = (dir.Path / "hall.db").string();
    // Not a hall's (no lock file), and a hall's caught between making its lock file and locking it.
    const fs::path stranger = dir.Path / "orvanta-hall-stranger", starting = dir.Path / "orvanta-hall-starting";
    fs::create_directory(stranger);
    fs::create_directory(starting);
    // Creates the lock file empty and unlocked.
    std::ofstream(starting / "hall.pid").close();
    const std::set<fs::path> before = ScratchFoldersIn(dir.Path);

    // The folders that have appeared since the given set was taken; the two made by hand are in it
    // and drop out.
    auto added = [&](const std::set<fs::path>& known) {
        std::set<fs::path> now = ScratchFoldersIn(dir.Path);
        for (const auto& k : known) now.erase(k);
        return now;
    };
    std::set<fs::path> killed;
    {
        HallProcess first(db, {"--workers", "0"}, dir.Path / "first.log");
        // The folder must already be there when the hall has started, and it is the one new entry.
        killed = added(before);
        ASSERT_EQ(killed.size(), 1u);
        EXPECT_FALSE(PidIn(*killed.begin()).empty());
        first.Stop(SIGKILL);
    }
    ASSERT_TRUE(fs::exists(*killed.begin())) << "a killed hall removed its folder";

    HallProcess second(db, {"--workers", "0"}, dir.Path / "second.log");
    // The clearing is done by the time the second hall is up, and its log names the folder it
    // removed.
    EXPECT_FALSE(fs::exists(*killed.begin())) << second.Log();
    EXPECT_NE(second.Log().find("removed " + killed.begin()->string()), std::string::npos) << second.Log();
    const std::set<fs::path> secondOwn = added(before);
    ASSERT_EQ(secondOwn.size(), 1u);
    {
        HallProcess third(db, {"--workers", "0"}, dir.Path / "third.log");
        // The second hall is still running, so its folder must survive the third one's start,
        // though it looks just like the one the killed hall left.
        EXPECT_TRUE(fs::exists(*secondOwn.begin())) << "a live hall's folder was removed:\n" << third.Log();
        std::set<fs::path> own = added(before);
        // What remains after taking out the second hall's folder is the third's own.
        own.erase(*secondOwn.begin());
        ASSERT_EQ(own.size(), 1u);
        EXPECT_NE(PidIn(*own.begin()), PidIn(*secondOwn.begin()));
        EXPECT_EQ(third.Stop(SIGTERM), 0);
    }
    // The third hall was stopped with SIGTERM, so it had to remove its own folder and leave the
    // second's alone.
    EXPECT_EQ(added(before), secondOwn) << "a hall that stopped left its folder";
    EXPECT_TRUE(fs::exists(stranger));
    // Three halls have started by now, and neither the folder without a lock file nor the one with
    // an empty lock file may have been taken for a dead hall's.
    EXPECT_TRUE(fs::exists(starting));
    EXPECT_EQ(second.Stop(SIGTERM), 0);
    EXPECT_TRUE(added(before).empty());
}

}  // namespace
}  // namespace orvanta::test
