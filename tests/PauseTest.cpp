// Pausing play through the headless runner: P or Pause in play freezes every frame's state
// (only Paused changes), shows the last picture dimmed with PAUSED, and ends the same way;
// Esc while paused ends the game as in play; P anywhere else does nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "DataFileBytes.h"
#include "DrawLog.h"
#include "Harness.h"
#include "game/Constants.h"
#include "kit/NdxSurface.h"

namespace orvanta::test {
namespace {

constexpr int GameStart = FramesToMenu + 2;
// The dragon walks right from the start; P goes down in PauseAt and up two frames later.
constexpr int PauseAt = GameStart + 40, ResumeAt = PauseAt + 30, LastFrame = ResumeAt + 20;

Script WalkAndPause(int resumeKey = KeyP) {
    Script s = SkipIntro();
    s.Click(GameStart, 300, 100).Key(GameStart + 5, KeyRight, true);
    s.Press(PauseAt, KeyP, 2).Mouse(PauseAt + 10, 123, 45).Press(ResumeAt, resumeKey, 2);
    return s;
}

// A state line without the pause's own bookkeeping: the keys held, a press seen, the pointer
// kept back for after the pause.
nlohmann::json WithoutPauseBookkeeping(nlohmann::json line) {
    for (const char* key :
         {"PauseKeysHeld", "PauseRequested", "PointerMovedInPause", "PausedPointerX", "PausedPointerY"})
        line.erase(key);
    return line;
}

// A state line without the fields a paused frame may change.
nlohmann::json Frozen(nlohmann::json line) {
    line.erase("frame");
    line.erase("Paused");
    return WithoutPauseBookkeeping(line);
}

class PauseKeys : public ::testing::TestWithParam<int> {};

// The press is read by the poll of PauseAt, which still plays; the frames after it are paused
// up to and including the one whose poll sees the next press.
TEST_P(PauseKeys, FreezesEveryFrameUntilTheNextPressAndThenPlayGoesOn) {
    DataDir dir;
    const auto r = RunGame(dir, WalkAndPause(GetParam()).Text(), {"--frames", std::to_string(LastFrame)});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r[PauseAt]["GameActive"], 1);
    EXPECT_EQ(r[PauseAt]["Paused"], 0);
    EXPECT_GT(r[PauseAt]["Dragon"]["X"], r[PauseAt - 1]["Dragon"]["X"]) << "the frame that sees the press still plays";
    for (int k = PauseAt + 1; k <= ResumeAt; ++k) {
        EXPECT_EQ(r[k]["frame"], k);
        EXPECT_EQ(r[k]["Paused"], 1) << "frame " << k;
        ASSERT_EQ(Frozen(r[k]), Frozen(r[PauseAt])) << "frame " << k;
    }
    EXPECT_EQ(r[ResumeAt]["PointerMovedInPause"], 1);
    EXPECT_EQ(r[ResumeAt]["PausedPointerX"], 123.0);
    // Play goes on where it stood, and the pointer moved during the pause takes effect.
    const auto& resumed = r[ResumeAt + 1];
    EXPECT_EQ(resumed["Paused"], 0);
    EXPECT_EQ(resumed["MusicFrames"], r[PauseAt]["MusicFrames"].get<int>() + 1);
    EXPECT_EQ(resumed["Dragon"]["X"], r[PauseAt]["Dragon"]["X"].get<double>() + 2);
    EXPECT_EQ(resumed["MouseX"], 123.0);
    EXPECT_EQ(resumed["MouseY"], 45.0);
}

INSTANTIATE_TEST_SUITE_P(ResumedBy, PauseKeys, ::testing::Values(KeyP, KeyPause), [](const auto& testCase) {
    return testCase.param == KeyP ? std::string("P") : std::string("PauseKey");
});

NDX_Surface Screenshot(const std::filesystem::path& file) {
    NDX_Surface picture;
    EXPECT_TRUE(picture.LoadBitmap(file.string())) << file;
    return picture;
}

// The last picture of play stays, at half brightness, with PAUSED in the large font across
// the middle, drawn once as the pause starts.
TEST(Pause, ShowsTheLastPictureDimmedWithPausedAcrossTheMiddle) {
    DataDir dir;
    auto shot = [&](int frame) { return (dir.Path() / ("frame" + std::to_string(frame) + ".bmp")).string(); };
    std::vector<std::string> args = {"--frames", std::to_string(PauseAt + 5), "--draws"};
    for (int k : {PauseAt, PauseAt + 1, PauseAt + 5})
        args.insert(args.end(), {"--screenshot", std::to_string(k) + ":" + shot(k)});
    const auto r = RunGame(dir, WalkAndPause().Text(), args);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    // "PAUSED": six glyphs of the large font from column 23 of row 12, and nothing else drawn.
    const auto glyphs = DrawsOf(r[PauseAt + 1], "images/font.bmp");
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(r[PauseAt + 1]["draws"].size(), 6u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i][4], 5 + 15 * (23 + static_cast<int>(i))) << i;
        EXPECT_EQ(glyphs[i][5], 5 + 23 * 12) << i;
    }
    EXPECT_TRUE(r[PauseAt + 5]["draws"].empty());

    const NDX_Surface played = Screenshot(shot(PauseAt)), paused = Screenshot(shot(PauseAt + 1)),
                      later = Screenshot(shot(PauseAt + 5));
    ASSERT_EQ(paused.Width(), 800);
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        if (y >= 281 && y < 281 + 23) continue;  // the text's row
        for (int x = 0; x < 800; ++x) differing += paused.Pixel(x, y) != ((played.Pixel(x, y) >> 1) & 0x7BEF);
    }
    EXPECT_EQ(differing, 0) << "pixels not at half brightness";
    int same = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) same += later.Pixel(x, y) == paused.Pixel(x, y);
    EXPECT_EQ(same, 800 * 600) << "the paused picture stays as it is";
}

// Esc read by a paused frame's poll ends the game in that frame, as in play: the high-score
// screen with the lock set follows, the pause is over.
TEST(Pause, EscWhilePausedEndsTheGameAsInPlay) {
    DataDir dir;
    const int esc = PauseAt + 10;
    const auto r = RunGame(dir, WalkAndPause().Press(esc, KeyEsc).Text(), {"--frames", std::to_string(esc + 2)});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r[esc - 1]["Paused"], 1);
    const auto& ended = r[esc];
    EXPECT_EQ(ended["Paused"], 0);
    EXPECT_EQ(ended["GameActive"], 0);
    EXPECT_EQ(ended["ScoresActive"], 1);
    EXPECT_EQ(ended["InputLock"], 1);
    EXPECT_EQ(ended["InputLockCounter"], 1) << "the play block's lock step follows its Esc";
    EXPECT_EQ(ended["Dragon"], r[PauseAt]["Dragon"]) << "no frame of play ran";
    EXPECT_EQ(r[esc + 1]["ScoresActive"], 1);
    EXPECT_EQ(r[esc + 1]["Paused"], 0);
}

// Held across the start of a game, P pauses nothing: only a press does.
TEST(Pause, APressOutsidePlayDoesNothing) {
    DataDir dir;
    std::vector<std::string> scores(9, "PLAYER|100");
    scores.push_back("X|-1");  // the score 0 of a game that is not played places here
    dir.WriteFile("data/scores.sco", ScoreFileBytes(scores));
    const int nameEntry = FramesToMenu + 30, lastFrame = nameEntry + 40;
    const Script plain = SkipIntro().Click(nameEntry, 300, 160);
    // On the intro, the menu, held into a new game, and typing a name: P types a letter there.
    Script withP = SkipIntro();
    withP.Press(50, KeyP).Press(FramesToMenu + 5, KeyP).Click(nameEntry, 300, 160);
    const int typed = nameEntry + 25;  // once the menu click's lock has cleared
    withP.Key(typed, KeyP, true).Char(typed, 'p').Key(typed + 1, KeyP, false);
    const auto a = RunGame(dir, plain.Text(), {"--frames", std::to_string(lastFrame)});
    const auto b = RunGame(dir, withP.Text(), {"--frames", std::to_string(lastFrame)});
    ASSERT_EQ(b.ExitCode, 0) << b.Stderr;
    ASSERT_EQ(b[typed]["NameEntryActive"], 1);
    EXPECT_EQ(b[lastFrame]["PlayerName"], "P");
    for (int k = 0; k <= lastFrame; ++k) {
        EXPECT_EQ(b[k]["Paused"], 0) << "frame " << k;
        if (k < typed) {
            ASSERT_EQ(WithoutPauseBookkeeping(b[k]), WithoutPauseBookkeeping(a[k])) << "frame " << k;
        }
    }

    const int start = FramesToMenu + 2;
    Script held = SkipIntro();
    held.Key(start - 3, KeyP, true).Click(start, 300, 100).Key(start + 20, KeyP, false);
    const auto c = RunGame(dir, held.Text(), {"--frames", std::to_string(start + 30)});
    ASSERT_EQ(c[start]["GameActive"], 1);
    for (int k = start; k <= start + 30; ++k) EXPECT_EQ(c[k]["Paused"], 0) << "frame " << k;
}

// The pause is made of key presses, which a recording keeps: its replay pauses alike.
TEST(Pause, ARecordingReplaysThePause) {
    DataDir dir;
    const std::string recording = (dir.Path() / "recording.txt").string();
    const auto played =
        RunGame(dir, WalkAndPause().Text(), {"--frames", std::to_string(LastFrame), "--record", recording});
    ASSERT_EQ(played.ExitCode, 0) << played.Stderr;
    const std::string script = dir.ReadFile("recording.txt");
    EXPECT_NE(script.find(std::to_string(PauseAt) + " key 25 down"), std::string::npos) << script;
    const auto replayed = RunGame(dir, script, {"--frames", std::to_string(LastFrame)});
    EXPECT_EQ(replayed[ResumeAt]["Paused"], 1);
    EXPECT_EQ(replayed.Frames, played.Frames);
}

}  // namespace
}  // namespace orvanta::test
