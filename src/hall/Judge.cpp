/*
 * Decides whether a submitted game is accepted. Verify turns away a recording made with another
 * version before any replay is run, then passes the replay's outcome to Judge, which makes its
 * checks in a fixed order and returns at the first that fails. A verdict starts out as not
 * accepted and changes only after the last check.
 */
#include "hall/Judge.h"

#include <exception>

namespace orvanta::hall {

const char* HallGameVersion() { return ORVANTA_VERSION; }

std::string WithThousands(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 (six left) and before the 5 (three left), so 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

Verdict Judge(const Submission& s, const ReplayOutcome& replay) {
    Verdict v;
    using Kind = ReplayOutcome::Kind;
    // Must come before the general test below, which would turn a cancelled replay into a plain
    // refusal.
    if (replay.Result == Kind::Cancelled) {
        v.HandBack = true;
        v.Reason = replay.Problem;
        return v;
    }
    if (replay.Result != Kind::Done) {
        v.Reason = replay.Problem;
        return v;
    }
    if (!replay.LastGame) {
        v.Reason = "no game ends in the replay's " + WithThousands(replay.FramesRun) + " frames";
        return v;
    }
    // Copied before the remaining checks, so a refusal from here on still carries the game's
    // figures and key.
    const FinishedGame& game = *replay.LastGame;
    v.Score = game.Score;
    v.Level = game.Level;
    v.Frames = game.FramesPlayed;
    v.Ending = EndingName(game.How);
    v.Name = game.TypedName.empty() ? s.Name : game.TypedName;
    v.GameKey = replay.GameKey;
    if (game.StartLevel != 1) {
        v.Reason = "the game started from level " + std::to_string(game.StartLevel) +
                   ", a loaded level: only games started from level 1 enter the table";
        return v;
    }
    // A claim that was left out is not compared.
    if (s.ClaimedScore && *s.ClaimedScore != game.Score) {
        v.Reason = "the replay ends at " + WithThousands(game.Score) + " points, not the " +
                   WithThousands(*s.ClaimedScore) + " claimed";
        return v;
    }
    if (s.ClaimedLevel && *s.ClaimedLevel != game.Level) {
        v.Reason = "the replay reaches level " + std::to_string(game.Level) + ", not the level " +
                   std::to_string(*s.ClaimedLevel) + " claimed";
        return v;
    }
    // Checked after the claims: a forged game that lost its points is told as forged.
    if (game.Score == 0) {
        v.Reason = "a game without points does not enter the table";
        return v;
    }
    v.Accepted = true;
    return v;
}

Verdict Verify(const Submission& s, const std::string& scratchRoot, const ReplaySetup& replaySetup) {
    if (s.Version != HallGameVersion()) {
        Verdict v;
        // Quotes at most 40 characters, however long the submitted version is.
        v.Reason = "the game was recorded with version " + s.Version.substr(0, 40) + "; this hall replays version " +
                   HallGameVersion();
        return v;
    }
    try {
        ReplayInput input{s.Recording, s.Frames, s.Pass, s.Scores, s.MusicOn};
        return Judge(s, ReplayGame(input, scratchRoot, replaySetup));
    } catch (const std::exception& e) {
        // The exception ends as a refusal: HandBack stays false.
        Verdict v;
        v.Reason = std::string("the replay failed: ") + e.what();
        return v;
    }
}

}  // namespace orvanta::hall
