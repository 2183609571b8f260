// The options, help and other-games screens: handovers from and to the menu, the music
// switch, the help text and the other-games page.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DrawLog.h"
#include "Harness.h"
#include "game/Game.h"
#include "text/BitmapFont.h"

namespace orvanta::test {
namespace {

constexpr int OptionsItem = 3, HelpItem = 4, OtherGamesItem = 5;
constexpr int ClickFrame = FramesToMenu + 2;
const std::string EnterSound = "sounds/menuEnter.wav";

// The intro skipped, then a click on a menu item in ClickFrame.
Script OpenFromMenu(int item) {
    Script s = SkipIntro();
    s.Click(ClickFrame, 400, 70 * (item + 1) + 35);
    return s;
}

HeadlessResult RunWithDraws(const DataDir& dir, const Script& s, int frames) {
    return RunGame(dir, s.Text(), {"--frames", std::to_string(frames), "--draws"});
}

TEST(SideScreens, OpenInTheFrameOfTheClickAndLeaveForTheMenuFromTheNextFrame) {
    struct Case {
        int Item;
        const char* Flag;
        const char* Picture;  // what the screen draws
    };
    for (const Case c : {Case{OptionsItem, "OptionsActive", "images/options.bmp"},
                         Case{HelpItem, "HelpActive", "images/font-small.bmp"},
                         Case{OtherGamesItem, "OtherGamesActive", "images/other.bmp"}}) {
        SCOPED_TRACE(c.Flag);
        DataDir dir;
        const int esc = ClickFrame + 10;
        Script s = OpenFromMenu(c.Item);
        s.Press(esc, KeyEsc);
        const auto r = RunWithDraws(dir, s, esc + 1);
        ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

        const auto& click = r[ClickFrame];
        EXPECT_EQ(click[c.Flag], 1);
        EXPECT_EQ(click["MenuActive"], 0);
        EXPECT_FALSE(DrawsOf(click, c.Picture).empty());
        // The menu and the new screen each move the shared background.
        EXPECT_EQ(click["BackgroundOffset"].get<double>() - r[ClickFrame - 1]["BackgroundOffset"].get<double>(), 2.0);
        EXPECT_TRUE(DrawsOf(r[ClickFrame + 1], "images/cursor.bmp").empty()) << "no pointer off the menu";

        const auto& back = r[esc];
        EXPECT_EQ(back[c.Flag], 0);
        EXPECT_EQ(back["MenuActive"], 1);
        EXPECT_EQ(back["InputLock"], 1);
        EXPECT_EQ(back["InputLockCounter"], 0);
        EXPECT_TRUE(DrawsOf(back, "images/menu.bmp").empty());
        EXPECT_EQ(DrawsOf(r[esc + 1], "images/menu.bmp").size(), 8u);
    }
}

TEST(OptionsScreen, EscHeldOnQuitsFromTheMenuInThe23rdFrameAfterLeaving) {
    DataDir dir;
    const int esc = ClickFrame + 10;
    Script s = OpenFromMenu(OptionsItem);
    s.Key(esc, KeyEsc, true);
    const auto r = RunWithDraws(dir, s, esc + 40);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r[esc]["OptionsActive"], 0);
    ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(esc + 23 + 1)) << "the run ends with the quit";
    for (int k = 1; k < 23; ++k) {
        EXPECT_EQ(r[esc + k]["MenuActive"], 1) << k;
        EXPECT_EQ(r[esc + k]["QuitRequested"], 0) << k;
    }
    EXPECT_EQ(r[esc + 23]["QuitRequested"], 1);
    EXPECT_EQ(r[esc + 23]["Running"], 0);
}

TEST(OptionsScreen, HeldSpaceSwitchesTheMusicAtOnceAndThenEvery21Frames) {
    DataDir dir;
    // The click's lock has cleared by then; Space goes down in that frame and stays down.
    const int down = ClickFrame + 25;
    Script s = OpenFromMenu(OptionsItem);
    s.Key(down, KeySpace, true).Key(down + 55, KeySpace, false);
    const auto r = RunWithDraws(dir, s, down + 70);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    std::map<int, std::vector<std::string>> switches;  // frame -> music commands
    for (int k = ClickFrame + 1; k < static_cast<int>(r.Frames.size()); ++k) {
        const auto sounds = SoundsOf(r[k]);
        if (std::find(sounds.begin(), sounds.end(), EnterSound) != sounds.end())
            switches[k] = r[k]["music"].get<std::vector<std::string>>();
    }
    EXPECT_EQ(switches, (std::map<int, std::vector<std::string>>{
                            {down, {"StopMusic"}}, {down + 21, {"ReplayMusic"}}, {down + 42, {"StopMusic"}}}));
    EXPECT_EQ(r[down]["MusicOn"], 0);
    EXPECT_EQ(r[down + 21]["MusicOn"], 1);

    // The button shown follows the switch and is kept between switches.
    const auto buttonOf = [&](int frame) { return DrawsOf(r[frame], "images/options.bmp").at(0); };
    EXPECT_EQ(buttonOf(down - 1), (Draw{0, 0, 200, 60, 300, 250, 500, 310}));
    EXPECT_EQ(buttonOf(down + 10), (Draw{200, 0, 400, 60, 300, 250, 500, 310}));
    EXPECT_EQ(buttonOf(down + 30), (Draw{0, 0, 200, 60, 300, 250, 500, 310}));
}

// Small-font glyphs drawn in a frame, as text per screen row, each row checked to stand in
// adjacent cells from x = 15.
std::map<int, std::string> SmallTextRows(const nlohmann::json& frame) {
    std::map<int, std::string> rows;
    for (const Draw& d : DrawsOf(frame, "images/font-small.bmp")) {
        const int cell = (d[0] - 1) / SmallGlyphWidth;
        EXPECT_EQ(d[0], cell * SmallGlyphWidth + 1);
        std::string& row = rows[d[5]];
        EXPECT_EQ(d[4], 15 + SmallGlyphWidth * static_cast<int>(row.size())) << "row y " << d[5];
        row += FontAlphabet.at(static_cast<std::size_t>(cell));
    }
    return rows;
}

TEST(HelpScreen, DrawsEveryLineInCapitalsAndSkipsCharactersWithoutGlyphs) {
    DataDir dir;
    std::string help = "How to play?\r\na?b (c) 50%\r\n\r\n";
    for (int n = 3; n < 40; ++n) help += "line " + std::to_string(n) + "\r\n";
    dir.WriteFile("data/help.dat", help);
    const auto r = RunWithDraws(dir, OpenFromMenu(HelpItem), ClickFrame + 1);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    const auto rows = SmallTextRows(r[ClickFrame + 1]);
    EXPECT_EQ(rows.size(), 39u) << "the empty line draws nothing";
    EXPECT_EQ(rows.at(20), "HOW TO PLAY");
    EXPECT_EQ(rows.at(35), "AB (C) 50%");
    EXPECT_EQ(rows.count(50), 0u);
    EXPECT_EQ(rows.at(15 * 37 + 20), "LINE 37");  // the last whole line on the screen
    EXPECT_EQ(rows.at(15 * 39 + 20), "LINE 39");  // no line limit: the screen's edge cuts it
}

TEST(OtherGamesScreen, ShowsSixIconsWithTheirTextsAndTwoOutlinedLines) {
    DataDir dir;
    const auto r = RunWithDraws(dir, OpenFromMenu(OtherGamesItem), ClickFrame + 1);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    const auto& f = r[ClickFrame + 1];

    std::vector<Draw> icons;
    for (int i = 0; i < 6; ++i) icons.push_back({100 * i, 0, 100 * i + 100, 75, 10, 80 * i + 10, 110, 80 * i + 85});
    EXPECT_EQ(DrawsOf(f, "images/other.bmp"), icons);

    std::vector<std::pair<int, int>> textCorners;
    for (const Draw& d : DrawsOf(f, "text")) textCorners.emplace_back(d[4], d[5]);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 6; ++i) expected.emplace_back(120, 80 * i + 40);
    // Each outlined line: the outline left, right, above and below, then the text.
    for (const auto& [x, y] : {std::pair{310, 550}, std::pair{300, 570}}) {
        expected.emplace_back(x - 1, y);
        expected.emplace_back(x + 1, y);
        expected.emplace_back(x, y - 1);
        expected.emplace_back(x, y + 1);
        expected.emplace_back(x, y);
    }
    EXPECT_EQ(textCorners, expected);

    const Game g;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(g.OtherGamesTexts[static_cast<std::size_t>(i)].empty()) << i;
}

}  // namespace
}  // namespace orvanta::test
