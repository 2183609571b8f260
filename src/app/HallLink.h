#pragma once
// What a run asks of the hall of fame: told after every frame, it sends finished games in the
// background and puts what became of them on the high-score screen.

#include <memory>
#include <string>

namespace orvanta {

struct Game;
class GameWatcher;
class InputRecorder;

class HallLink {
public:
    virtual ~HallLink() = default;
    virtual void AfterFrame(Game& g, const GameWatcher& watcher, const InputRecorder& recorder) = 0;
};

// The link to the hall at address (with name for games whose score took no place in the
// table); none when address is empty, and none in the page, which sends its games itself.
std::unique_ptr<HallLink> ConnectHall(const std::string& address, const std::string& name, const Game& g);

}  // namespace orvanta
