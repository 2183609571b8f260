#include "app/GameWatcher.h"

#include <algorithm>

#include "game/Game.h"

namespace orvanta {

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::Lost: return "lost";
        case Ending::Won: return "won";
        case Ending::Esc: return "esc";
    }
    return "esc";
}

void GameWatcher::Finish(const Game& g, std::int64_t frame) {
    current_.TypedName = g.ScorePlaced ? g.PlayerName : std::string();
    current_.FinishFrame = frame;
    last_ = current_;
    ++finished_;
    phase_ = Phase::Idle;
}

std::string OutsidePlayProblem(const FinishedGame& game, std::int64_t lastFrame) {
    if (game.FramesOutsideBefore > MaxFramesBeforeGame)
        return "the recording spends " + std::to_string(game.FramesOutsideBefore) +
               " frames outside play before its game (at most " + std::to_string(MaxFramesBeforeGame) + ")";
    const std::int64_t after = game.EndFrame > 0 ? lastFrame - game.EndFrame + 1 : 0;
    if (after > MaxFramesAfterGame)
        return "the recording spends " + std::to_string(after) + " frames after its game ends (at most " +
               std::to_string(MaxFramesAfterGame) + ")";
    return {};
}

std::string GameWatcher::HopelessAt(std::int64_t frame) const {
    // A game yet to start would have at least every frame outside play so far before it.
    if (outsidePlay_ <= MaxFramesBeforeGame) return {};
    FinishedGame next;
    next.FramesOutsideBefore = outsidePlay_;
    std::string why = OutsidePlayProblem(next, frame);
    // The game going on, or at its name entry, and the last finished one may still be judged.
    if (phase_ != Phase::Idle) {
        why = OutsidePlayProblem(current_, frame);
        if (why.empty()) return why;
    }
    if (last_) why = OutsidePlayProblem(*last_, frame);
    return why;
}

void GameWatcher::AfterFrame(const Game& g, std::int64_t frame) {
    // A paused frame runs no screen: nothing to learn from it.
    if (!g.Paused) Follow(g, frame);
    if (phase_ != Phase::Playing) ++outsidePlay_;
}

void GameWatcher::Follow(const Game& g, std::int64_t frame) {
    const bool active = g.GameActive != 0;
    if (active && !wasActive_) {
        // The table left without Enter still finishes the game before: its entry is not taken again.
        if (phase_ == Phase::Ended || phase_ == Phase::Entering) Finish(g, frame);
        phase_ = Phase::Playing;
        current_ = {};
        current_.StartLevel = g.Level;
        current_.FramesOutsideBefore = outsidePlay_;
        startFrame_ = frame;
    } else if (phase_ == Phase::Playing && !active) {
        current_.Score = g.Score;
        // A won game has already opened the level after the last.
        current_.Level = std::min<int>(g.Level, LevelCount);
        current_.FramesPlayed = frame - startFrame_;
        current_.EndFrame = frame;
        current_.How = g.BannerActive ? (g.GameWon ? Ending::Won : Ending::Lost) : Ending::Esc;
        phase_ = Phase::Ended;
    } else if (phase_ == Phase::Ended && scoresWereShown_ && g.ScoresActive) {
        // The table's frame has run at least once: the score either took a row or never will.
        if (g.ScorePlaced && g.NameEntryActive)
            phase_ = Phase::Entering;
        else
            Finish(g, frame);
    } else if (phase_ == Phase::Ended && scoresWereShown_ && !g.ScoresActive) {
        Finish(g, frame);
    }
    if (phase_ == Phase::Entering && (!g.NameEntryActive || !g.ScoresActive)) Finish(g, frame);
    wasActive_ = active;
    scoresWereShown_ = g.ScoresActive != 0;
}

}  // namespace orvanta
