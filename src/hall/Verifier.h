#pragma once
// The bounded pool of verifying threads: each takes a pending game from the database, replays
// and judges it, and writes the verdict. Stopping hands running verifications back.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hall/Metrics.h"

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
    // Waits for a notice or for a while (other halls add games too); false once stopping.
    bool Rest(std::chrono::milliseconds most);

    VerifierSetup setup_;
    Metrics& metrics_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t notices_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace orvanta::hall
