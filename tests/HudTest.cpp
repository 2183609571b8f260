// The heads-up display: level, life icons and score in the strip above the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/Game.h"
#include "text/BitmapFont.h"
#include "text/Hud.h"

namespace orvanta {
namespace {

// Each test sets fields of g, draws the HUD and checks the logged draws instead of pixels: which
// picture, from which source rectangle, to which place.
class HudTest : public ::testing::Test {
protected:
    void Draw() {
        log.clear();
        g.BackBuffer().DrawLog = &log;
        DrawHud(g);
        // The back buffer holds a bare pointer to log, and log is destroyed before g, so the
        // pointer is taken back after each draw.
        g.BackBuffer().DrawLog = nullptr;
    }

    std::vector<NDX_DrawRecord> Of(const NDX_Surface& picture) const {
        std::vector<NDX_DrawRecord> found;
        for (const auto& d : log)
            if (d.Picture == picture.Name()) found.push_back(d);
        return found;
    }

    // The run of large-font glyphs that starts at x, one cell after the other, as text.
    std::string TextAt(int x) const {
        std::string text;
        int next = x;
        for (const auto& d : Of(g.Pictures.Font)) {
            // Glyphs before the run are skipped, and once text has begun the first glyph out of
            // step ends it. For "LEVEL: 12" from 20, with cells 15 pixels wide, the glyphs at 20,
            // 35 and so on up to 140 are taken.
            if (d.Target.Left != next) {
                if (!text.empty()) break;
                continue;
            }
            EXPECT_EQ(d.Target.Top, 5);
            // The character is recovered by matching the drawn source rectangle against the one
            // each letter of the alphabet would have.
            for (char c : FontAlphabet)
                if (GlyphSource(GlyphIndex(c), LargeGlyphWidth, LargeGlyphHeight) == d.Source) text += c;
            next += LargeGlyphWidth;
        }
        return text;
    }

    Game g;
    std::vector<NDX_DrawRecord> log;
};

TEST_F(HudTest, LevelLivesAndScoreStandInOneRow) {
    g.Level = 12;
    g.Lives = 3;
    g.Score = 4050;
    Draw();
    EXPECT_EQ(TextAt(20), "LEVEL: 12");
    EXPECT_EQ(TextAt(185), "LIVES: ");
    EXPECT_EQ(TextAt(575), "SCORES: 4050");
    // Reading may start inside a run: "SCORES: " fills eight cells, and 575 + 8 * 15 = 695 is the
    // first digit.
    EXPECT_EQ(TextAt(695), "4050");

    const auto icons = Of(g.Pictures.Life);
    ASSERT_EQ(icons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[i].Target.Left, 285 + 20 * static_cast<int>(i));
        EXPECT_EQ(icons[i].Target.Top, 10);
    }
    EXPECT_EQ(g.LargeTextColumn, 50.0);
    EXPECT_EQ(g.LargeTextRow, 0.0);
}

TEST_F(HudTest, NoIconsWithoutLivesLeft) {
    // Losing the last life takes Lives to -1, so a negative count must draw no icon, just as zero
    // does.
    for (int lives : {0, -1}) {
        g.Lives = lives;
        Draw();
        EXPECT_TRUE(Of(g.Pictures.Life).empty()) << lives;
    }
}

TEST_F(HudTest, IconsStandTwentyPixelsApartWhateverThePictureWidth) {
    // Wider than the 20-pixel step, so the icons at 285 and 305 overlap by 10 pixels.
    g.Pictures.Life.Create(30, 18);
    g.Lives = 2;
    Draw();
    const auto icons = Of(g.Pictures.Life);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].Source, (NDX_Rect{0, 0, 30, 18}));
    EXPECT_EQ(icons[1].Target.Left, 305);
}

TEST_F(HudTest, ASevenDigitScoreEndsAtTheScreenEdge) {
    g.Level = 40;
    g.Score = 1234567;
    Draw();
    EXPECT_EQ(TextAt(695), "1234567");
    const auto glyphs = Of(g.Pictures.Font);
    ASSERT_FALSE(glyphs.empty());
    // The seventh digit stands at 695 + 6 * 15 = 785, and its cell ends at 800.
    EXPECT_EQ(glyphs.back().Target.Left, 785);
    // The level text ends in the cell at 140, left of the lives caption.
    EXPECT_EQ(TextAt(20), "LEVEL: 40");
    EXPECT_EQ(TextAt(140), "0");
}

// In a game frame the HUD lies over the playfield and under the dragon.
TEST(HudInPlay, IsDrawnAfterThePlayfieldAndBeforeTheDragon) {
    test::DataDir dir;
    const int start = test::FramesToMenu + 2;
    test::Script script = test::SkipIntro();
    script.Click(start, 300, 100);
    // The run stops one frame after the click, and that last frame's draws are the ones examined.
    const auto run = test::RunGame(dir, script.Text(), {"--frames", std::to_string(start + 1), "--draws"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const auto& draws = run[static_cast<std::size_t>(start + 1)]["draws"];
    std::vector<std::string> pictures;
    std::vector<int> iconsX;
    for (const auto& d : draws) {
        pictures.push_back(d[0]);
        if (d[0] == "images/life.bmp") iconsX.push_back(d[5]);
    }
    const auto first = [&](const std::string& name) {
        return std::find(pictures.begin(), pictures.end(), name) - pictures.begin();
    };
    const auto last = [&](const std::string& name) {
        // base() of a reverse iterator points one past the match, hence the - 1.
        return std::find(pictures.rbegin(), pictures.rend(), name).base() - pictures.begin() - 1;
    };
    EXPECT_EQ(first("images/fon.bmp"), 0);
    EXPECT_LT(last("images/wall.bmp"), first("images/font.bmp"));
    EXPECT_LT(last("images/font.bmp"), first("images/dragon.bmp"));
    EXPECT_EQ(iconsX, (std::vector<int>{285, 305, 325}));
}

}  // namespace
}  // namespace orvanta
