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
#include "HallApiFixture.h"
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

// Takes the setup by value and puts the build's data folder in it, whatever the caller set there;
// a budget or cancel flag passes through unchanged.
Verdict Judged(const hall::Submission& s, hall::ReplaySetup replaySetup = {}) {
    replaySetup.DataFolder = BuildDir().string();
    return hall::Verify(s, Scratch(), replaySetup);
}

TEST(HallReplay, GenuineGameIsAcceptedWithWhatTheGameItselfWrote) {
    const RecordedRun& run = PlayedGame();
    const std::int64_t score = ScoreTyped(run, "RA");
    ASSERT_GT(score, 0);
    hall::Submission s = run.Game;
    // Deliberately not the name typed in the game, so the check below can tell which of the two
    // the verdict takes.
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
    // 5,420 frames were recorded and play opens only after frame 190, so a count of 5,230 or more
    // would include frames from before the game.
    EXPECT_LT(v.Frames, 5420 - 190);
    EXPECT_EQ(v.GameKey.size(), 64u);

    // Cut later, the same game: the same key, so the table takes it once.
    s.Frames = 5420 + 100;
    EXPECT_EQ(Judged(s).GameKey, v.GameKey);
}

// Changes the first match only. A missing text fails the test, since the submission would
// otherwise go on unchanged and its case would prove nothing. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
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
        std::string Reason;  // a regular expression the reason must match whole
    };
    // The reasons print numbers with separators, as in 5,290, so the expected texts are built the
    // same way.
    const std::string points = hall::WithThousands(score);
    // Where a case alters the recording itself, the score its replay reaches is not known
    // beforehand, so the pattern takes any number there. The cut at 5,290 leaves out the end of
    // the name entry, and a game counts as finished only once that entry is over.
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
        hall::Submission s = run.Game;
        // The true score is claimed before the change is made, so each case differs from an
        // acceptable submission in one thing, and the raised claim is not overwritten.
        s.ClaimedScore = score;
        c.Change(s);
        const Verdict v = Judged(s);
        EXPECT_FALSE(v.Accepted) << c.What;
        EXPECT_TRUE(std::regex_match(v.Reason, std::regex(c.Reason))) << c.What << ": " << v.Reason;
    }
}

TEST(HallReplay, GameFromALoadedLevelIsRefused) {
    const LoadedLevelGame game = GameFromALoadedLevel();
    // No score or level is claimed, so the refusal can rest only on the level the game started
    // from.
    hall::Submission s = Record({.Script = game.Script, .Frames = game.Frames, .Pass = game.Pass}).Game;
    const Verdict v = Judged(s);
    EXPECT_FALSE(v.Accepted);
    EXPECT_EQ(v.Reason,
              "the game started from level 5, a loaded level: only games started from level 1 enter the table");
    // The refused verdict still carries the level that was reached.
    EXPECT_EQ(v.Level, 5);
}

// Without music the generator is not seeded again when the tune restarts (every 12,000 frames):
// the game here starts after that, so only its own setting replays it.
TEST(HallReplay, MusicOffGameIsAcceptedOnlyWithItsSetting) {
    // Events from frame 190 on move to 12,190 and later, past the first restart of the tune at
    // 12,000. The run grows by the same amount, 5,420 + 12,000 = 17,420 frames, so it still holds
    // the end of the game.
    const std::string script = Shifted(BenchScript("play.txt"), 190, 12'000);
    const RecordedRun run =
        Record({.Script = script, .Frames = 17'420, .Scores = BenchFile("low-scores.sco"), .MusicOn = false});
    hall::Submission s = run.Game;
    // The claim is what exposes the wrong setting: a replay with music ends at another score, and
    // only a claimed score can contradict it.
    s.ClaimedScore = ScoreTyped(run, "RA");
    const Verdict off = Judged(s);
    EXPECT_TRUE(off.Accepted) << off.Reason;
    s.MusicOn = true;
    const Verdict on = Judged(s);
    EXPECT_FALSE(on.Accepted);
    // Only the end of the reason is compared, because the score reached under the wrong setting is
    // not fixed here.
    EXPECT_NE(on.Reason.find("not the " + hall::WithThousands(*s.ClaimedScore) + " claimed"), std::string::npos)
        << on.Reason;
}

TEST(HallReplay, GameThatNeverEndsIsRefused) {
    // Play starts and goes on: no Esc, and the run stops long before the lives are gone.
    const std::string script = SkipIntro().Mouse(190, 300, 100).Click(191, 300, 100).Key(200, 203, true).Text();
    hall::Submission s = Record({.Script = script, .Frames = 1500}).Game;
    s.Frames = 1500;
    const Verdict v = Judged(s);
    EXPECT_FALSE(v.Accepted);
    EXPECT_EQ(v.Reason, "no game ends in the replay's 1,500 frames");
}

TEST(HallReplay, OverrunAndStopAreToldApart) {
    hall::Submission s = PlayedGame().Game;
    hall::ReplaySetup replaySetup;
    // A budget of 0 ms is overrun on a machine of any speed, so the test does not depend on
    // timing. The overrun is a final refusal, hence no HandBack.
    replaySetup.Budget = std::chrono::milliseconds(0);
    const Verdict late = Judged(s, replaySetup);
    EXPECT_FALSE(late.Accepted);
    EXPECT_FALSE(late.HandBack);
    EXPECT_EQ(late.Reason, "the replay took longer than the hall allows");

    // The flag is already up when the replay starts. The setup holds only its address, so stop has
    // to live until Judged returns.
    std::atomic<bool> stop{true};
    // Clears the zero budget, so that the stop alone decides the next result.
    replaySetup = {};
    replaySetup.Cancel = &stop;
    EXPECT_TRUE(Judged(s, replaySetup).HandBack) << "a stopping hall leaves the game pending";
}

// Replays without judging, so that a test can see how many frames were run and which game was
// found last. The claims, name and version are not passed on; they matter only to the judgement.
hall::ReplayOutcome Replayed(const hall::Submission& s) {
    hall::ReplaySetup replaySetup;
    replaySetup.DataFolder = BuildDir().string();
    return hall::ReplayGame({s.Recording, s.Frames, s.Pass, s.Scores, s.MusicOn}, Scratch(), replaySetup);
}

// The recording's frames outside play around the judged game are bounded, and a replay that can
// no longer find a game within the bounds stops at once.
TEST(HallReplay, RecordingsIdleOnlySoLongAroundTheirGame) {
    const RecordedRun& run = PlayedGame();
    const hall::ReplayOutcome played = Replayed(run.Game);
    ASSERT_TRUE(played.LastGame);
    // Copied out, because the cases below build their lengths from its numbers.
    const FinishedGame game = *played.LastGame;
    ASSERT_GT(game.FramesOutsideBefore, FramesToMenu) << "the intro and the menu are outside play";
    ASSERT_GT(game.EndFrame, game.FramesOutsideBefore + 1000);
    const std::int64_t score = ScoreTyped(run, "RA");
    // The click that opens play comes later, so the game has exactly the hour before it (the
    // tune restarts meanwhile and seeds the generator again: the game differs, so no claim).
    const std::int64_t toTheLimit = MaxFramesBeforeGame - game.FramesOutsideBefore;
    // One recording and what is expected of it. FramesRun shows whether the replay stopped early,
    // which the reason alone would not tell. Claim stays empty where the shifted game may end at
    // another score.
    struct Case {
        const char* What;
        std::function<hall::Submission()> Made;
        std::string Reason;  // "": accepted
        std::int64_t FramesRun = 0;
        std::optional<std::int64_t> Claim;
    };
    // Moves the events from frame 190 on and the length by the same amount, so the game's end
    // stays inside the recording. With 200 frames outside play before the game, for example, the
    // shift to the limit would be 216,000 - 200 = 215,800.
    const auto later = [&](std::int64_t by) {
        hall::Submission s = run.Game;
        s.Recording = Shifted(s.Recording, 190, static_cast<int>(by));
        s.Frames += by;
        return s;
    };
    // Changes the length alone; past the last event the replay simply runs on without input.
    const auto cut = [&](std::int64_t frames) {
        hall::Submission s = run.Game;
        s.Frames = frames;
        return s;
    };
    // The frame at EndFrame already counts as one after the game: a length of EndFrame + 3,599
    // gives 3,600 such frames and passes, one more gives 3,601. Before the game, the first frame
    // over the limit is the 216,001st, and the replay stops there even when the recording holds
    // 2,000,000.
    const std::vector<Case> cases = {
        {"an hour at the menu before the game", [&] { return later(toTheLimit); }, "", run.Game.Frames + toTheLimit},
        {"a frame longer", [&] { return later(toTheLimit + 1); },
         "the recording spends 216001 frames outside play before its game (at most 216000)", 216'001},
        {"the menu left idle", [] { return MenuOnly(2'000'000); },
         "the recording spends 216001 frames outside play before its game (at most 216000)", 216'001},
        {"a minute after play closed", [&] { return cut(game.EndFrame + 3'599); }, "", game.EndFrame + 3'599, score},
        {"a frame longer", [&] { return cut(game.EndFrame + 3'600); },
         "the recording spends 3601 frames after its game ends (at most 3600)", game.EndFrame + 3'600},
    };
    for (const auto& c : cases) {
        hall::Submission s = c.Made();
        s.ClaimedScore = c.Claim;
        const hall::ReplayOutcome replay = Replayed(s);
        EXPECT_EQ(replay.FramesRun, c.FramesRun) << c.What;
        // Judges the replay just made instead of running the game a second time, so the frame
        // count and the verdict belong to the same run.
        const Verdict v = hall::Judge(s, replay);
        EXPECT_EQ(v.Accepted, c.Reason.empty()) << c.What << ": " << v.Reason;
        EXPECT_EQ(v.Reason, c.Reason) << c.What;
    }
}

// A submission's parts are taken only as large as the game itself takes them.
TEST(HallSubmission, PartsPastTheGamesOwnLimitsAreRefused) {
    struct Case {
        const char* Key;
        std::string Value;
        std::string Error;  // "": taken
    };
    // Data files travel as Base64, but their limit counts the decoded bytes. 65,536 and 65,537
    // bytes both encode to 87,384 characters and differ only in padding, so the length of the text
    // could not tell the two apart.
    const auto file = [](std::size_t bytes) { return hall::Base64Encode(std::string(bytes, '\x9c')); };
    // Each limit is tried at its last accepted size, one byte over and, for two of the parts, far
    // over, where the message must stay the same.
    const std::vector<Case> cases = {
        {"version", std::string(32, '9'), ""},
        {"version", std::string(33, '9'), "version: at most 32 bytes"},
        {"version", std::string(1'900'000, '9'), "version: at most 32 bytes"},
        {"pass", file(65'536), ""},
        {"pass", file(65'537), "pass: at most 65536 bytes, as the game reads data/pass.txt"},
        {"scores", file(65'536), ""},
        {"scores", file(65'537), "scores: at most 65536 bytes, as the game reads data/scores.sco"},
        {"scores", file(1'400'000), "scores: at most 65536 bytes, as the game reads data/scores.sco"},
    };
    for (const auto& c : cases) {
        // Starts from a complete body and replaces one part, so an error can come only from that
        // part.
        json body = Body(MenuOnly(300));
        body[c.Key] = c.Value;
        const hall::ParsedSubmission parsed = hall::ParseSubmission(body.dump());
        EXPECT_EQ(parsed.Error, c.Error) << c.Key << " of " << c.Value.size();
        // A value is present exactly when there is no error; a refused submission leaves nothing
        // to use.
        EXPECT_EQ(parsed.Value.has_value(), c.Error.empty()) << c.Key << " of " << c.Value.size();
    }
}

// The watcher's count, frame by frame: play (paused or not) is not counted, the table and
// its name entry are; a finished game within its minute after keeps a replay going.
TEST(HallReplay, FramesOutsidePlayAreCountedForEachGame) {
    // No game runs here: the test sets the fields by hand and shows them to the watcher after each
    // counted frame.
    Game g;
    GameWatcher watcher;
    std::int64_t frame = 0;
    const auto run = [&](std::int64_t frames) {
        // The count goes up before the call, so the first frame the watcher sees is 1.
        for (std::int64_t i = 0; i < frames; ++i) watcher.AfterFrame(g, ++frame);
    };
    // An empty text means that the replay may go on; otherwise it is the reason to stop.
    const auto hopeless = [&] { return watcher.HopelessAt(frame); };
    // Play for `frames` (the last third paused), then the name entry for `entering` frames.
    const auto game = [&](std::int64_t frames, std::int64_t entering) {
        g.GameActive = 1;
        // 300,000 frames split into 200,000 of play and 100,000 paused; 100 split into 67 and 33.
        run(frames - frames / 3);
        g.Paused = 1;
        run(frames / 3);
        g.Paused = 0;
        g.GameActive = 0;
        g.ScoresActive = g.ScorePlaced = g.NameEntryActive = 1;
        run(entering);
        g.NameEntryActive = 0;
        // The watcher needs one frame with the name entry closed to take the game as finished. The
        // table is still open then, so this frame counts as outside play.
        run(1);
        g.ScoresActive = 0;
    };

    run(1'000);
    game(300'000, 500);
    ASSERT_EQ(watcher.FinishedCount(), 1);
    EXPECT_EQ(watcher.LastFinished()->FramesOutsideBefore, 1'000);
    // Play covers frames 1,001 to 301,000, so the end is the first frame after it, not the frame
    // where the name entry closes.
    EXPECT_EQ(watcher.LastFinished()->EndFrame, 301'001);
    // 1,000 before play, 500 of name entry and the one closing frame.
    EXPECT_EQ(watcher.FramesOutsidePlay(), 1'501);

    run(212'000);
    game(100, 3'000);
    ASSERT_EQ(watcher.FinishedCount(), 2);
    const FinishedGame second = *watcher.LastFinished();
    // The count runs on from the first game: 1,501 + 212,000. It is still below 216,000, so this
    // game may be judged, while the 3,001 frames after it bring the total to 216,502.
    EXPECT_EQ(second.FramesOutsideBefore, 213'501);
    ASSERT_GT(watcher.FramesOutsidePlay(), MaxFramesBeforeGame);
    // No later game could be judged, but this one can while its minute lasts.
    run(MaxFramesAfterGame - (frame - second.EndFrame + 1));
    // The game ended at frame 513,602 and the count stands at 517,201, so 517,201 - 513,602 + 1 =
    // 3,600 frames lie after it, the most allowed.
    EXPECT_EQ(OutsidePlayProblem(second, frame), "");
    EXPECT_EQ(hopeless(), "");
    run(1);
    EXPECT_EQ(hopeless(), "the recording spends 3601 frames after its game ends (at most 3600)");

    // A game opened now started too late to be judged: it keeps no replay going.
    g.GameActive = 1;
    run(10'000);
    // The 10,000 frames of the new game still count as frames after the last finished one: 3,601 +
    // 10,000.
    EXPECT_EQ(hopeless(), "the recording spends 13601 frames after its game ends (at most 3600)");
}

// Every frame's state line of a script run in this process, drawn or picture-free; the
// picture left at the end.
struct ScriptRun {
    std::vector<std::string> Lines;
    std::vector<std::uint16_t> LastPicture;
};

// Runs the game inside the test process and keeps one state line per frame. The player and the
// game are declared before the form, which uses both, and so are destroyed after it.
ScriptRun RunScript(const std::string& script, int frames, int level, const std::string& scores, bool pictureFree) {
    DataDir dir;  // the player's files, fresh for each run
    if (!scores.empty()) dir.WriteFile("data/scores.sco", scores);
    auto parsed = ParseInputScript(script);
    ScriptPlayer player(std::move(parsed.Script));
    FormSetup setup;
    setup.Script = &player;
    Game game;
    game.Files.DataFolder = dir.Path().string();
    // Set before the form is created, so the whole run is either drawn or picture-free.
    game.BackBuffer().PictureFree = pictureFree;
    TForm1 form(game, nullptr, setup);
    game.Level = level;
    form.FormCreate();
    ScriptRun run;
    std::ostringstream line;
    while (game.Running && form.Frame() < frames) {
        form.LoopPass();
        // Empties the stream, so that each stored line holds one frame and not all those before
        // it.
        line.str("");
        WriteStateLine(line, game, form.Frame(), false);
        run.Lines.push_back(line.str());
    }
    const NDX_Surface& picture = game.BackBuffer();
    // The pixels belong to the local game, so they are copied out before it goes.
    run.LastPicture.assign(picture.Pixels(), picture.Pixels() + picture.Width() * picture.Height());
    form.FormDestroy();
    return run;
}

TEST(HallReplay, PictureFreeRunsHaveTheDrawnRunsStateLines) {
    struct Case {
        const char* Script;
        int Frames, Level;
    };
    // The first script starts at level 1 with the prepared score file, the second at level 4 with
    // the default one.
    for (const Case c : {Case{"play.txt", 5420, 1}, Case{"killers.txt", 4300, 4}}) {
        const std::string script = BenchScript(c.Script);
        const std::string scores = c.Level == 1 ? BenchFile("low-scores.sco") : "";
        const ScriptRun drawn = RunScript(script, c.Frames, c.Level, scores, false);
        const ScriptRun free = RunScript(script, c.Frames, c.Level, scores, true);
        // The sizes are compared first: this shows that neither run ended early and keeps the
        // index below within both lists.
        ASSERT_EQ(drawn.Lines.size(), static_cast<std::size_t>(c.Frames)) << c.Script;
        ASSERT_EQ(free.Lines.size(), drawn.Lines.size()) << c.Script;
        for (std::size_t k = 0; k < drawn.Lines.size(); ++k)
            ASSERT_EQ(free.Lines[k], drawn.Lines[k]) << c.Script << ": frame " << k + 1;
        const auto lit = [](const std::vector<std::uint16_t>& p) {
            return std::count_if(p.begin(), p.end(), [](auto x) { return x != 0; });
        };
        // Shows that the drawn run left a real picture; without it, the zero expected of the other
        // run could pass with nothing drawn in either.
        EXPECT_GT(lit(drawn.LastPicture), 10'000) << c.Script;
        EXPECT_EQ(lit(free.LastPicture), 0) << c.Script << ": a picture-free run draws no pixel";
    }
}

}  // namespace
}  // namespace orvanta::test
