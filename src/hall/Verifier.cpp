/*
 * Runs a pool of worker threads that take pending games from the database, replay them through
 * Verify and write down the result. Each worker keeps its own Store and loops in Work; when
 * nothing is pending or the database fails, it sleeps in Rest. Notify, Stop and Rest meet through
 * the mutex, the condition variable, the notice count and the stop flag. That flag is also the
 * replays' cancel flag, so Stop reaches sleeping and busy workers alike.
 */
#include "hall/Verifier.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "hall/HallLog.h"
#include "hall/Judge.h"
#include "hall/Store.h"

namespace orvanta::hall {

Verifier::Verifier(VerifierSetup setup, Metrics& metrics) : setup_(std::move(setup)), metrics_(metrics) {
    // Threads start in the body, once every member they touch has been built. With zero or fewer
    // Workers none starts.
    for (int i = 0; i < setup_.Workers; ++i) workers_.emplace_back([this, i] { Work(i); });
}

Verifier::~Verifier() { Stop(); }

void Verifier::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++notices_;
    }
    wake_.notify_one();
}

void Verifier::Stop() {
    stopping_ = true;
    wake_.notify_all();
    // Joined threads are no longer joinable, so a second Stop, such as the destructor's after an
    // explicit one, passes over them.
    for (auto& worker : workers_)
        if (worker.joinable()) worker.join();
}

bool Verifier::Rest(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so a notice given while every worker was busy still
    // counts.
    wake_.wait_for(lock, most, [&] { return stopping_.load() || notices_ > 0; });
    // One notice is used up per return; after a plain timeout there is none to take.
    if (notices_ > 0) --notices_;
    return !stopping_;
}

void Verifier::Work(int number) {
    // Replays yield to the threads that answer requests: the table reads quickly however
    // many games wait (Linux gives each thread its own niceness).
    setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    std::unique_ptr<Store> store;
    ReplaySetup replaySetup;
    replaySetup.DataFolder = setup_.DataFolder;
    replaySetup.Budget = std::chrono::seconds(setup_.BudgetSeconds);
    replaySetup.Cancel = &stopping_;
    while (!stopping_) {
        std::optional<PendingGame> game;
        try {
            if (!store) store = std::make_unique<Store>(setup_.Db);
            game = store->TakePending();
        } catch (const std::exception& e) {
            Log("worker " + std::to_string(number) + ": database: " + e.what());
            // Dropping the store makes the next pass open a new connection.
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
        std::string outcome = "handed_back";
        try {
            if (verdict.HandBack) {
                store->HandBack(*game);
            } else {
                // Finish returns the verdict that is counted and logged from here on, in place of
                // the replay's own.
                verdict = store->Finish(*game, verdict);
                outcome = verdict.Accepted ? "accepted" : "refused";
            }
        } catch (const std::exception& e) {
            Log("worker " + std::to_string(number) + ": cannot write the verdict on " + game->Id + ": " + e.what());
            outcome = "failed";
            store.reset();  // a PostgreSQL session's rollback hands the game back; SQLite's start-up does
        }
        metrics_.CountVerification(outcome, seconds);
        char took[32];
        std::snprintf(took, sizeof took, "%.3f", seconds);
        Log("verify " + game->Id + " " + outcome + " score=" + std::to_string(verdict.Score) +
            " level=" + std::to_string(verdict.Level) + " frames=" + std::to_string(verdict.Frames) +
            " seconds=" + took + (verdict.Reason.empty() ? "" : " reason=\"" + verdict.Reason + "\""));
    }
}

}  // namespace orvanta::hall
