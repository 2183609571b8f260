#pragma once
// Follows a running game frame by frame from outside, as the hall judges it: a game starts when
// play opens from the menu, ends when play closes, and is finished once its name entry has
// closed (or, when the score did not place, once the table has been shown).

#include <cstdint>
#include <optional>

#include "hall/Replay.h"

namespace orvanta {
struct Game;
}

namespace orvanta::hall {

class GameWatcher {
public:
    // After every frame's RunFrame; frame counts from 1.
    void AfterFrame(const Game& g, std::int64_t frame);
    const std::optional<FinishedGame>& LastFinished() const { return last_; }

private:
    enum class Phase { Idle, Playing, Ended, Entering };
    void Finish(const Game& g, std::int64_t frame);

    Phase phase_ = Phase::Idle;
    FinishedGame current_;
    std::int64_t startFrame_ = 0;
    bool wasActive_ = false, scoresWereShown_ = false;
    std::optional<FinishedGame> last_;
};

}  // namespace orvanta::hall
