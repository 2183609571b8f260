#pragma once
// The bounded pool of verifying threads: each takes a pending game from the database, replays
// and judges it, and writes the verdict. A verdict the database cannot take yet is kept and
// written once it can. Stopping hands running verifications back.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hall/Metrics.h"
#include "hall/Store.h"

namespace orvanta::hall {

struct VerifierSetup {
    std::string Db;
    std::string DataFolder;  // the game's images/ sounds/ music/ data/
    std::string ScratchRoot;
    int Workers = 1;
    int BudgetSeconds = 60;
};

class Verifier {
public:
    Verifier(VerifierSetup setup, Metrics& metrics);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // A game was submitted here: a waiting worker looks at once.
    void Notify();
    // Running replays are given up and their games left pending; returns once every worker ended.
    void Stop();

private:
    void Work(int number);
    // Writes the verdict, through new connections while the database is away, until it is
    // written or the hall stops; the outcome for the log and the metrics ("" when it was not
    // written: another worker judged the game, or the hall stops).
    std::string Record(int number, std::unique_ptr<Store>& store, const PendingGame& game, Verdict& verdict);
    // Waits for a notice or for a while (other halls add games too); false once stopping.
    bool Rest(std::chrono::milliseconds most);
    // Waits for the while unless the hall stops first; false then.
    bool Pause(std::chrono::milliseconds pause);
    // Logs a database failure and notes the database as gone when it is.
    void Failed(int number, const std::string& what, const std::exception& e);

    VerifierSetup setup_;
    Metrics& metrics_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_, stopped_;  // a notice wakes one resting worker, never a pausing one
    std::uint64_t notices_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace orvanta::hall
