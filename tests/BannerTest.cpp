// The banner that closes a game: 201 frames of one centred line, the splash sound once, and
// the two endings with what each resets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GlyphDraws.h"
#include "Harness.h"
#include "field/LevelMaps.h"
#include "game/Game.h"
#include "screens/Screens.h"

namespace orvanta::test {
namespace {

constexpr int BannerTop = 281;  // row 12 of the large font
const std::string EndLine = "WELL DONE, BRAVE DRAGON !";

struct BannerCase {
    const char* Name;
    std::uint8_t Won, Over;
    int Level;
    std::string Shown;       // frames 1 to 200
    std::string LastFrame;   // frame 201, chosen after the reset
    int ShownX, LastFrameX;  // the first glyph's left edge: the line centred in whole cells
    int LivesAfter;
    bool LevelPrepared;
};
void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.Name; }

class BannerTest : public ::testing::TestWithParam<BannerCase> {
protected:
    BannerTest() {
        g.IntroActive = 0;
        g.BannerActive = 1;
        g.Lives = -1;
        g.BackBuffer().DrawLog = &log;
    }

    // One banner frame: its text as drawn, and the left edge of its first glyph.
    std::pair<std::string, int> Frame() {
        log.clear();
        BannerFrame(g);
        const auto glyphs = LargeGlyphs(log);
        const auto first = std::find_if(glyphs.begin(), glyphs.end(), [](auto& d) { return d.Y == BannerTop; });
        return {TextAtY(glyphs, BannerTop), first == glyphs.end() ? -1 : first->X};
    }

    Game g;
    std::vector<NDX_DrawRecord> log;
};

TEST_P(BannerTest, ShowsItsLineFor201FramesThenHandsOverToTheScores) {
    const BannerCase& c = GetParam();
    g.GameWon = c.Won;
    g.GameOver = c.Over;
    g.Level = c.Level;

    for (int frame = 1; frame <= 200; ++frame) {
        const auto [text, x] = Frame();
        ASSERT_EQ(text, c.Shown) << "frame " << frame;
        ASSERT_EQ(x, c.ShownX) << "frame " << frame;
        ASSERT_EQ(g.BannerText, c.Shown);
        ASSERT_EQ(g.BannerActive, 1) << "frame " << frame;
        ASSERT_EQ(g.BannerFrames, frame);
        const std::vector<std::string> splash{"sounds/splash.wav"};
        ASSERT_EQ(g.SoundDevice.PlayLog, frame == 1 ? splash : std::vector<std::string>{}) << "frame " << frame;
        g.SoundDevice.PlayLog.clear();
    }

    const auto [text, x] = Frame();
    EXPECT_EQ(text, c.LastFrame);
    EXPECT_EQ(x, c.LastFrameX);
    EXPECT_EQ(g.BannerActive, 0);
    EXPECT_EQ(g.GameActive, 0);
    EXPECT_EQ(g.ScoresActive, 1);
    EXPECT_EQ(g.BannerFrames, 0);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.Lives, c.LivesAfter);
    EXPECT_TRUE(g.SoundDevice.PlayLog.empty());
    EXPECT_EQ(g.GameWon, c.Won) << "the banner never clears its reasons";
    EXPECT_EQ(g.GameOver, c.Over);

    // Only the won game prepares level 1 again; the lost one leaves that to the next new game.
    EXPECT_EQ(g.BannerSoundPlayed, c.LevelPrepared ? 0 : 1);
    const LevelMap& first = LevelMapOf(1);
    const bool tableIsLevelOne = std::equal(first.begin(), first.end(), g.TileTable.begin(),
                                            [](std::int16_t wall, const Tile& t) { return t.Wall == wall; });
    EXPECT_EQ(tableIsLevelOne, c.LevelPrepared);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BannerTest,
    ::testing::Values(BannerCase{"LostOnLevel12", 0, 1, 12, "GAME OVER", "GAME OVER", 335, 335, 3, false},
                      BannerCase{"WonAfterLevel40", 1, 0, 40, EndLine, "LEVEL: 1", 215, 335, -1, true},
                      // GameOver left over from an earlier lost game wins the last frame's text, but this
                      // ending does not reset the lives.
                      BannerCase{"WonAfterAnEarlierLoss", 1, 1, 40, EndLine, "GAME OVER", 215, 335, -1, true},
                      // The level rule comes last, so a game lost on level 40 shows the end line.
                      BannerCase{"LostOnLevel40", 0, 1, 40, EndLine, "GAME OVER", 215, 335, 3, false}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(BannerText, KeepsTheLastLineWhenNoRuleApplies) {
    Game g;
    g.BannerText = "GAME OVER";
    g.Level = 7;
    BannerFrame(g);
    EXPECT_EQ(g.BannerText, "GAME OVER");
    g.GameWon = 1;
    BannerFrame(g);
    EXPECT_EQ(g.BannerText, "LEVEL: 7");
}

// A whole game through the headless runner: a new game in which the dragon never moves loses
// its lives to the enemies, and the banner hands over to the high-score table.
TEST(GameEnd, LostGameThroughTheRunnerShowsTheBannerThenTheHighScores) {
    DataDir dir;
    const std::string script = SkipIntro().Click(FramesToMenu + 2, 400, 100).Text();
    const int frames = 6000;
    const auto r = RunGame(dir, script, {"--frames", std::to_string(frames), "--seed", "1000"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r[FramesToMenu + 2]["GameActive"], 1);

    // The play block hands over in the frame of the last death; the banner runs from the next.
    int handover = 0;
    while (handover < frames && r[handover]["BannerActive"] == 0) ++handover;
    ASSERT_LT(handover + 202, frames) << "the game was not lost in time";
    EXPECT_EQ(r[handover]["GameActive"], 0);
    EXPECT_EQ(r[handover]["Lives"], -1);
    EXPECT_EQ(r[handover]["GameOver"], 1);
    EXPECT_EQ(r[handover + 1]["sounds"], nlohmann::json::array({"sounds/splash.wav"}));
    for (int k = handover + 1; k <= handover + 201; ++k) {
        ASSERT_EQ(r[k]["BannerActive"], k <= handover + 200 ? 1 : 0) << "frame " << k;
        ASSERT_EQ(r[k]["BannerText"], "GAME OVER") << "frame " << k;
        ASSERT_EQ(r[k]["GameActive"], 0);
    }
    const auto& scores = r[handover + 202];
    EXPECT_EQ(scores["ScoresActive"], 1);
    EXPECT_EQ(scores["Lives"], 3);
    EXPECT_EQ(scores["Level"], 1);
    // A score of 0 beats none of the delivered entries: no name is asked for.
    EXPECT_EQ(scores["Score"], 0);
    EXPECT_EQ(scores["ScorePlaced"], 0);
    EXPECT_EQ(scores["ScoreTable"], r[0]["ScoreTable"]);
}

}  // namespace
}  // namespace orvanta::test
