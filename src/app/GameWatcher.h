#pragma once
// Follows a running game frame by frame from outside, as the hall judges it: a game starts when
// play opens from the menu, ends when play closes, and is finished once its name entry has
// closed (or, when the score did not place, once the table has been shown). The game itself
// watches with it to know when a game can go to the hall. It also counts the frames outside
// play: the hall replays every frame, so a recording may spend only so many around its game.

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta {

struct Game;

// An hour at the menu before the game, a minute at its name entry after: no honest game comes
// near, and an idle recording costs the hall no more than that.
inline constexpr std::int64_t MaxFramesBeforeGame = 216'000;
inline constexpr std::int64_t MaxFramesAfterGame = 3'600;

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
    std::int64_t FramesOutsideBefore = 0;  // of the whole run, before this game's play opened
    std::int64_t EndFrame = 0;             // the first frame after play closed; 0 while it goes on
};

// Why the hall refuses this game of a recording replayed up to lastFrame: "" when its time
// outside play is within the limits.
std::string OutsidePlayProblem(const FinishedGame& game, std::int64_t lastFrame);

class GameWatcher {
public:
    // After every frame's RunFrame; frame counts from 1.
    void AfterFrame(const Game& g, std::int64_t frame);
    const std::optional<FinishedGame>& LastFinished() const { return last_; }
    // Games finished so far.
    int FinishedCount() const { return finished_; }
    // Frames so far in which no game was in play.
    std::int64_t FramesOutsidePlay() const { return outsidePlay_; }
    // Why no game of the recording can be judged within the limits any more, however it goes on
    // after frame (the last watched): "" while one still can. A replay stops here.
    std::string HopelessAt(std::int64_t frame) const;

private:
    enum class Phase { Idle, Playing, Ended, Entering };
    void Follow(const Game& g, std::int64_t frame);
    void Finish(const Game& g, std::int64_t frame);

    Phase phase_ = Phase::Idle;
    FinishedGame current_;
    std::int64_t startFrame_ = 0;
    bool wasActive_ = false, scoresWereShown_ = false;
    std::optional<FinishedGame> last_;
    int finished_ = 0;
    std::int64_t outsidePlay_ = 0;
};

}  // namespace orvanta
