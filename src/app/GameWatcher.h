#pragma once
// Follows a running game frame by frame from outside, as the hall judges it: a game starts when
// play opens from the menu, ends when play closes, and is finished once its name entry has
// closed (or, when the score did not place, once the table has been shown). The game itself
// watches with it to know when a game can go to the hall.

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta {

struct Game;

enum class Ending { Lost, Won, Esc };
const char* EndingName(Ending ending);  // "lost", "won", "esc"

// A game from the menu's start to its name entry closed (or its table left).
struct FinishedGame {
    int StartLevel = 1;
    std::int32_t Score = 0;
    int Level = 1;  // the level reached
    std::int64_t FramesPlayed = 0;
    Ending How = Ending::Esc;
    std::string TypedName;  // empty when the score did not place or none was typed
    std::int64_t FinishFrame = 0;
};

class GameWatcher {
public:
    // After every frame's RunFrame; frame counts from 1.
    void AfterFrame(const Game& g, std::int64_t frame);
    const std::optional<FinishedGame>& LastFinished() const { return last_; }
    // Games finished so far.
    int FinishedCount() const { return finished_; }

private:
    enum class Phase { Idle, Playing, Ended, Entering };
    void Finish(const Game& g, std::int64_t frame);

    Phase phase_ = Phase::Idle;
    FinishedGame current_;
    std::int64_t startFrame_ = 0;
    bool wasActive_ = false, scoresWereShown_ = false;
    std::optional<FinishedGame> last_;
    int finished_ = 0;
};

}  // namespace orvanta
