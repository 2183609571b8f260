/*
 * Each worker thread runs its own loop: take a pending game, replay it with Verify, let Record
 * settle the result, then count and log it. A worker keeps a Store of its own, opened on first use
 * and dropped after a database error so that the next attempt connects afresh. The workers share
 * the stop flag, the notice count and the metrics, and sleep only in Rest and Pause, which a stop
 * cuts short.
 */
#include "hall/Verifier.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "hall/HallLog.h"
#include "hall/Judge.h"
#include "hall/Store.h"

namespace orvanta::hall {

Verifier::Verifier(VerifierSetup setup, Metrics& metrics) : setup_(std::move(setup)), metrics_(metrics) {
    for (int i = 0; i < setup_.Workers; ++i) workers_.emplace_back([this, i] { Work(i); });
}

Verifier::~Verifier() { Stop(); }

// The notice is counted as well as signalled, so one given while every worker is busy is not lost:
// the next Rest finds it and returns at once.
void Verifier::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++notices_;
    }
    wake_.notify_one();
}

// The flag is set under the mutex, or a worker that had just tested it could fall asleep after the
// notify and miss it. A second call, such as the destructor's after an explicit one, finds no
// joinable thread left.
void Verifier::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    stopped_.notify_all();
    for (auto& worker : workers_)
        if (worker.joinable()) worker.join();
}

// True both on a notice and when the time runs out. Each call uses up at most one notice, so two
// submissions can send two workers looking.
bool Verifier::Rest(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, most, [&] { return stopping_.load() || notices_ > 0; });
    if (notices_ > 0) --notices_;
    return !stopping_;
}

// wait_for returns the predicate's last value, hence the negation: true after the full pause,
// false on a stop.
bool Verifier::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, pause, [&] { return stopping_.load(); });
}

void Verifier::Failed(int number, const std::string& what, const std::exception& e) {
    std::string words = e.what();
    // Only DatabaseUnavailable marks the database as down; any other exception is just logged.
    if (const auto* away = dynamic_cast<const DatabaseUnavailable*>(&e)) {
        metrics_.SetDatabaseUp(false);
        words += " (" + away->Detail + ")";
    }
    Log("worker " + std::to_string(number) + ": " + what + ": " + words);
}

void Verifier::Work(int number) {
    // Replays yield to the threads that answer requests: the table reads quickly however
    // many games wait (Linux gives each thread its own niceness).
    setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    std::unique_ptr<Store> store;
    ReplaySetup replaySetup;
    replaySetup.DataFolder = setup_.DataFolder;
    replaySetup.Budget = std::chrono::seconds(setup_.BudgetSeconds);
    // The pointer stays valid for the whole replay because Stop joins this thread before stopping_
    // is destroyed.
    replaySetup.Cancel = &stopping_;
    while (!stopping_) {
        std::optional<PendingGame> game;
        try {
            if (!store) store = std::make_unique<Store>(setup_.Db);
            game = store->TakePending();
            metrics_.SetDatabaseUp(true);
        } catch (const std::exception& e) {
            Failed(number, "database", e);
            store.reset();
            if (!Rest(std::chrono::seconds(1))) break;
            continue;
        }
        if (!game) {
            if (!Rest(std::chrono::milliseconds(250))) break;
            continue;
        }
        Log("verifying " + game->Id);
        const auto start = std::chrono::steady_clock::now();
        Verdict verdict = Verify(game->Game, setup_.ScratchRoot, replaySetup);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string outcome = Record(number, store, *game, verdict);
        // No verdict was written by this worker, so the game is left out of the metrics.
        if (outcome.empty()) {
            Log("worker " + std::to_string(number) + ": the verdict on " + game->Id +
                (stopping_ ? " is not written: the hall stops" : " is dropped: another worker judged it or holds it"));
            continue;
        }
        metrics_.CountVerification(outcome, seconds);
        char took[32];
        std::snprintf(took, sizeof took, "%.3f", seconds);
        Log("verify " + game->Id + " " + outcome + " score=" + std::to_string(verdict.Score) +
            " level=" + std::to_string(verdict.Level) + " frames=" + std::to_string(verdict.Frames) +
            " seconds=" + took + (verdict.Reason.empty() ? "" : " reason=\"" + verdict.Reason + "\""));
    }
}

std::string Verifier::Record(int number, std::unique_ptr<Store>& store, const PendingGame& game, Verdict& verdict) {
    if (verdict.HandBack) {
        try {
            store->HandBack(game);
        } catch (const std::exception& e) {
            // A PostgreSQL session's end hands the game back; SQLite's next start does.
            Failed(number, "cannot hand back " + game.Id, e);
            store.reset();
        }
        return "handed_back";
    }
    bool held = true;  // TakePending's transaction is still open
    // Taken once, before the loop, so that a verdict written after several retries still carries
    // the time it was reached.
    const std::int64_t judgedAt = NowMicros();
    auto pause = std::chrono::milliseconds(250);
    for (;;) {
        try {
            // After a failure the old connection is gone and TakePending's transaction with it, so
            // Finish is told that the game is no longer held.
            if (!store) {
                store = std::make_unique<Store>(setup_.Db);
                held = false;
            }
            const std::optional<Verdict> written = store->Finish(game, verdict, judgedAt, held);
            metrics_.SetDatabaseUp(true);
            if (!written) return "";
            // The store refuses an accepted game only when the same game was accepted before.
            std::string outcome = written->Accepted ? "accepted" : verdict.Accepted ? "duplicate" : "refused";
            // Work logs from verdict, so it must see what the store wrote: for a duplicate that is
            // a refusal, though the replay accepted the game.
            verdict = *written;
            return outcome;
        } catch (const std::exception& e) {
            Failed(number, "cannot write the verdict on " + game.Id + " yet", e);
        }
        store.reset();
        // Stopping, the verdict goes with the hall: the game is pending again for the next one,
        // unless another worker judged it meanwhile.
        if (!Pause(pause)) return "";
        // The waits run 250, 500, 1000 and 2000 ms, then stay at 2000.
        pause = std::min(pause * 2, std::chrono::milliseconds(2000));
    }
}

}  // namespace orvanta::hall
