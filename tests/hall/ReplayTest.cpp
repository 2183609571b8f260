// The hall's replay and judgement of genuine recordings, made by the headless runner.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "../DataFileBytes.h"
#include "../Harness.h"
#include "Recordings.h"
#include "app/Form1.h"
#include "app/ScriptPlayer.h"
#include "app/StateFile.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "hall/Judge.h"
#include "kit/InputScript.h"
#include "kit/StringList.h"

namespace orvanta::test {
namespace {

using hall::Verdict;

std::string Scratch() { return std::filesystem::temp_directory_path().string(); }

// The setup comes by value, so DataFolder is set on a copy and overrides whatever the caller put
// there. Other settings, such as Budget and Cancel, pass through to Verify untouched.
Verdict Judged(const hall::Submission& s, hall::ReplaySetup replaySetup = {}) {
    replaySetup.DataFolder = BuildDir().string();
    return hall::Verify(s, Scratch(), replaySetup);
}

TEST(HallReplay, GenuineGameIsAcceptedWithWhatTheGameItselfWrote) {
    const RecordedRun& run = PlayedGame();
    const std::int64_t score = ScoreTyped(run, "RA");
    ASSERT_GT(score, 0);
    // A copy, because PlayedGame hands out a reference and the changes below must not reach the
    // recording itself.
    hall::Submission s = run.Game;
    s.Name = "OTHER";
    s.ClaimedScore = score;
    s.ClaimedLevel = 2;
    const Verdict v = Judged(s);
    EXPECT_TRUE(v.Accepted) << v.Reason;
    EXPECT_EQ(v.Score, score);
    EXPECT_EQ(v.Level, 2);
    EXPECT_EQ(v.Name, "RA") << "the name typed into the table beats the submission's";
    EXPECT_EQ(v.Ending, "esc");
    EXPECT_GT(v.Frames, 1000);
    // The upper bound works out at 5,230, so the verdict must report fewer frames than the
    // recording's full length.
    EXPECT_LT(v.Frames, 5420 - 190);
    EXPECT_EQ(v.GameKey.size(), 64u);

    // Cut later, the same game: the same key, so the table takes it once.
    s.Frames = 5420 + 100;
    // Only Frames has changed since the first judging, to 5,520. An equal key therefore shows that
    // the key does not depend on how long the recording runs on after the game has ended.
    EXPECT_EQ(Judged(s).GameKey, v.GameKey);
}

// Changes the first match only. A missing match is reported and the text comes back unchanged, so
// an edit that hit nothing cannot pass for a tampered recording. It uses EXPECT because gtest's
// fatal ASSERT works only in functions returning void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HallReplay, TamperedSubmissionsAreRefusedWithTheReason) {
    const RecordedRun& run = PlayedGame();
    const std::int64_t score = ScoreTyped(run, "RA");
    struct Case {
        const char* What;
        std::function<void(hall::Submission&)> Change;
        // Plain reasons serve as patterns too: the commas in the scores stand for themselves,
        // while a dot in a version number matches any one character.
        std::string Reason;  // a regular expression the reason must match whole
    };
    const std::string points = hall::WithThousands(score);
    // The lambdas hold score and points by reference, so both must outlive this list. In the walk
    // case the leading newline pins the match to the start of a line, so that 240 cannot match the
    // tail of 1240; the key then goes down 12 frames late, at 252. Where a change makes the replay
    // score something else, the pattern leaves that score open and fixes only the claimed one.
    const std::vector<Case> cases = {
        {"claimed score raised", [&](auto& s) { s.ClaimedScore = score + 1000; },
         "the replay ends at " + points + " points, not the " + hall::WithThousands(score + 1000) + " claimed"},
        {"claimed level raised", [&](auto& s) { s.ClaimedLevel = 3; },
         "the replay reaches level 2, not the level 3 claimed"},
        {"one walk started later",
         [&](auto& s) { s.Recording = Replaced(s.Recording, "\n240 key 205 down", "\n252 key 205 down"); },
         "the replay ends at [0-9,]+ points, not the " + points + " claimed"},
        {"the clock changed", [&](auto& s) { s.Recording = Replaced(s.Recording, "0 clock 0", "0 clock 86400"); },
         "the replay ends at [0-9,]+ points, not the " + points + " claimed"},
        {"another version", [&](auto& s) { s.Version = "0.9.0"; },
         "the game was recorded with version 0.9.0; this hall replays version " ORVANTA_VERSION},
        {"cut before the name is entered", [&](auto& s) { s.Frames = 5290; },
         "no game ends in the replay's 5,290 frames"},
        {"not a recording", [&](auto& s) { s.Recording = "12 key 57 sideways\n"; },
         "the recording is not one the game writes: .*"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy with the true score claimed, so the one change made
        // by the case is what gets it refused.
        hall::Submission s = run.Game;
        s.ClaimedScore = score;
        c.Change(s);
        const Verdict v = Judged(s);
        EXPECT_FALSE(v.Accepted) << c.What;
        EXPECT_TRUE(std::regex_match(v.Reason, std::regex(c.Reason))) << c.What << ": " << v.Reason;
    }
}

TEST(HallReplay, GameFromALoadedLevelIsRefused) {
    const LoadedLevelGame game = GameFromALoadedLevel();
    // Pass must go along with the script, as GameFromALoadedLevel supplies both for the same run.
    hall::Submission s = Record({.Script = game.Script, .Frames = game.Frames, .Pass = game.Pass}).Game;
    const Verdict v = Judged(s);
    EXPECT_FALSE(v.Accepted);
    EXPECT_EQ(v.Reason,
              "the game started from level 5, a loaded level: only games started from level 1 enter the table");
    // A refused verdict still reports the level it found.
    EXPECT_EQ(v.Level, 5);
}

// Without music the generator is not seeded again when the tune restarts (every 12,000 frames):
// the game here starts after that, so only its own setting replays it.
TEST(HallReplay, MusicOffGameIsAcceptedOnlyWithItsSetting) {
    // The script is moved 12,000 frames later, so the recording length grows by the same amount:
    // 5,420 + 12,000 = 17,420.
    const std::string script = Shifted(BenchScript("play.txt"), 190, 12'000);
    const RecordedRun run =
        Record({.Script = script, .Frames = 17'420, .Scores = BenchFile("low-scores.sco"), .MusicOn = false});
    hall::Submission s = run.Game;
    s.ClaimedScore = ScoreTyped(run, "RA");
    const Verdict off = Judged(s);
    EXPECT_TRUE(off.Accepted) << off.Reason;
    // Nothing but the setting differs from the accepted submission, so the refusal can come only
    // from it.
    s.MusicOn = true;
    const Verdict on = Judged(s);
    EXPECT_FALSE(on.Accepted);
    // Only the end of the reason is checked, because the score that the wrong setting leads to is
    // not known beforehand.
    EXPECT_NE(on.Reason.find("not the " + hall::WithThousands(*s.ClaimedScore) + " claimed"), std::string::npos)
        << on.Reason;
}

TEST(HallReplay, GameThatNeverEndsIsRefused) {
    // Play starts and goes on: no Esc, and the run stops long before the lives are gone.
    const std::string script = SkipIntro().Mouse(190, 300, 100).Click(191, 300, 100).Key(200, 203, true).Text();
    hall::Submission s = Record({.Script = script, .Frames = 1500}).Game;
    // The length is stated outright, since the expected reason quotes it.
    s.Frames = 1500;
    const Verdict v = Judged(s);
    EXPECT_FALSE(v.Accepted);
    EXPECT_EQ(v.Reason, "no game ends in the replay's 1,500 frames");
}

TEST(HallReplay, OverrunAndStopAreToldApart) {
    hall::Submission s = PlayedGame().Game;
    hall::ReplaySetup replaySetup;
    // A budget of zero is overrun at once, so the test needs no slow replay. HandBack must stay
    // false: an overrun is a final refusal, unlike a stop.
    replaySetup.Budget = std::chrono::milliseconds(0);
    const Verdict late = Judged(s, replaySetup);
    EXPECT_FALSE(late.Accepted);
    EXPECT_FALSE(late.HandBack);
    EXPECT_EQ(late.Reason, "the replay took longer than the hall allows");

    // Already true before judging starts, so no second thread or timing is involved. Verify gets
    // only its address, so the flag has to outlive the call.
    std::atomic<bool> stop{true};
    // Clears the zero budget as well; left in place, the overrun could end the replay instead of
    // the stop.
    replaySetup = {};
    replaySetup.Cancel = &stop;
    EXPECT_TRUE(Judged(s, replaySetup).HandBack) << "a stopping hall leaves the game pending";
}

// Every frame's state line of a script run in this process, drawn or picture-free; the
// picture left at the end.
struct ScriptRun {
    std::vector<std::string> Lines;
    std::vector<std::uint16_t> LastPicture;
};

// Plays the script from a fresh data folder and notes the state after each pass. The form holds
// references to the game and, through setup, a pointer to the player, so both are declared before
// it and outlive it. PictureFree and Level are set before FormCreate, so that the whole run has
// them. An empty scores string means that no score file is written.
ScriptRun RunScript(const std::string& script, int frames, int level, const std::string& scores, bool pictureFree) {
    DataDir dir;  // the player's files, fresh for each run
    if (!scores.empty()) dir.WriteFile("data/scores.sco", scores);
    auto parsed = ParseInputScript(script);
    ScriptPlayer player(std::move(parsed.Script));
    FormSetup setup;
    setup.Script = &player;
    Game game;
    game.Files.DataFolder = dir.Path().string();
    game.BackBuffer().PictureFree = pictureFree;
    TForm1 form(game, nullptr, setup);
    game.Level = level;
    form.FormCreate();
    ScriptRun run;
    std::ostringstream line;
    // A game that quits early ends the loop too, so Lines can be shorter than frames; callers must
    // check its size.
    while (game.Running && form.Frame() < frames) {
        form.LoopPass();
        // Empties the stream, or each line would carry all the earlier ones in front of it.
        line.str("");
        WriteStateLine(line, game, form.Frame(), false);
        run.Lines.push_back(line.str());
    }
    const NDX_Surface& picture = game.BackBuffer();
    // The pixels are copied out because the game that owns them ends with this function. Width
    // times height pixels are read as one unbroken run.
    run.LastPicture.assign(picture.Pixels(), picture.Pixels() + picture.Width() * picture.Height());
    form.FormDestroy();
    return run;
}

TEST(HallReplay, PictureFreeRunsHaveTheDrawnRunsStateLines) {
    struct Case {
        const char* Script;
        int Frames, Level;
    };
    for (const Case c : {Case{"play.txt", 5420, 1}, Case{"killers.txt", 4300, 4}}) {
        const std::string script = BenchScript(c.Script);
        // Only the level 1 script gets the low score table; the other runs without a score file of
        // its own.
        const std::string scores = c.Level == 1 ? BenchFile("low-scores.sco") : "";
        const ScriptRun drawn = RunScript(script, c.Frames, c.Level, scores, false);
        const ScriptRun free = RunScript(script, c.Frames, c.Level, scores, true);
        // Catches a game that quit early, which two equally short runs would otherwise hide. The
        // size checks are fatal because the loop below indexes both lists by the same k.
        ASSERT_EQ(drawn.Lines.size(), static_cast<std::size_t>(c.Frames)) << c.Script;
        ASSERT_EQ(free.Lines.size(), drawn.Lines.size()) << c.Script;
        for (std::size_t k = 0; k < drawn.Lines.size(); ++k)
            ASSERT_EQ(free.Lines[k], drawn.Lines[k]) << c.Script << ": frame " << k + 1;
        // Counts the pixels that are not zero, that is, not black.
        const auto lit = [](const std::vector<std::uint16_t>& p) {
            return std::count_if(p.begin(), p.end(), [](auto x) { return x != 0; });
        };
        // Proves that the drawn run really drew, so the equal state lines compare two different
        // ways of running.
        EXPECT_GT(lit(drawn.LastPicture), 10'000) << c.Script;
        EXPECT_EQ(lit(free.LastPicture), 0) << c.Script << ": a picture-free run draws no pixel";
    }
}

}  // namespace
}  // namespace orvanta::test
