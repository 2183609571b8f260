#pragma once
// The desktop game's side of the hall of fame: every finished game with points that started at
// level 1 is kept in the player's folder, sent from a thread of its own (a frame never waits),
// and its verdict shown at the foot of the high-score screen. What could not be sent stays kept
// and is sent again at the next start, and after the next success.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "app/HallClient.h"
#include "app/HallLink.h"

namespace orvanta {

class HallReporter : public HallLink {
public:
    // pendingFolder: where submissions wait to be sent (made when one is kept).
    HallReporter(const std::string& address, std::string name, std::string pendingFolder);
    // Sends what is waiting, without waiting for verdicts, then stops.
    ~HallReporter() override;
    HallReporter(const HallReporter&) = delete;
    HallReporter& operator=(const HallReporter&) = delete;

    // After every frame: a game finished since is kept and sent; the screen's line is updated.
    void AfterFrame(Game& g, const GameWatcher& watcher, const InputRecorder& recorder) override;

private:
    struct Item {
        std::string Path;
        int Game = 0;  // which of the run's finished games; 0: one kept from before
    };
    void Work();
    void QueueKept(const std::string& except);
    void Show(const Item& item, const std::string& line);
    HallVerdict Send(const Item& item);

    HallClient client_;
    std::string name_, folder_;
    int seen_ = 0;
    int shownGame_ = 0;  // the game whose verdict the screen shows
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Item> queue_;
    bool stopping_ = false;
    std::string line_;
    std::thread worker_;
};

// The folder beside the player's tables where unsent submissions wait.
std::string HallPendingFolder(const Game& g);

}  // namespace orvanta
