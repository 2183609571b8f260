// The main menu: hover bands and their strict edges, the late highlight, the select sound,
// the pointer, and what a click on each item does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawLog.h"
#include "Harness.h"
#include "field/LevelMaps.h"
#include "game/Game.h"
#include "screens/Screens.h"

namespace orvanta::test {
namespace {

const std::string MenuPicture = "images/menu.bmp";
const std::string SelectSound = "sounds/menuSelect.wav";
const std::string EnterSound = "sounds/menuEnter.wav";

// Source left of the row drawn at y: 0 plain, 300 highlighted.
int RowSourceLeft(const nlohmann::json& frame, int row) {
    for (const Draw& d : DrawsOf(frame, MenuPicture))
        if (d[5] == 70 * row + 60) return d[0];
    ADD_FAILURE() << "row " << row << " not drawn";
    return -1;
}

struct PointerStep {
    int X, Y;
    int Hovered;  // HoveredItem after the frame
    bool Sound;   // the select sound plays in this frame
};

TEST(Menu, HoverBandsLieTenPixelsBelowTheRowsWithStrictEdges) {
    const std::vector<PointerStep> steps = {
        {300, 100, 0, true},                         // already 0, yet the first hover still sounds
        {300, 300, 3, true},                         // parked on item 3: every edge below must leave it so
        {300, 70, 3, false},                         // top edge of item 0
        {300, 140, 3, false},                        // between items 0 and 1
        {250, 100, 3, false},                        // left edge
        {550, 100, 3, false},                        // right edge
        {300, 560, 3, false},                        // bottom edge of item 6; row 7 is never selectable
        {300, 30, 3, false},                         // the highlighted row 0 is drawn here, but no band lies over it
        {251, 71, 0, true},   {549, 139, 0, false},  // still item 0: no second sound
        {300, 559, 6, true},
    };
    DataDir dir;
    Script s = SkipIntro();
    const int first = FramesToMenu + 2;
    for (std::size_t i = 0; i < steps.size(); ++i) s.Mouse(first + static_cast<int>(i), steps[i].X, steps[i].Y);
    const auto r = RunGame(dir, s.Text(), {"--frames", std::to_string(first + steps.size()), "--draws"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    // Before the pointer has touched an item, row 0 shows highlighted.
    EXPECT_EQ(RowSourceLeft(r[FramesToMenu], 0), 300);
    EXPECT_EQ(r[FramesToMenu]["LastHoveredItem"], -1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& f = r[first + i];
        SCOPED_TRACE(testing::Message() << "pointer " << steps[i].X << "," << steps[i].Y);
        EXPECT_EQ(f["HoveredItem"], steps[i].Hovered);
        EXPECT_EQ(SoundsOf(f), steps[i].Sound ? std::vector<std::string>{SelectSound} : std::vector<std::string>{});
        EXPECT_EQ(f["LastHoveredItem"], steps[i].Hovered);
    }
}

TEST(Menu, HighlightFollowsThePointerAFrameLateAndThePointerIsDrawnLast) {
    DataDir dir;
    Script s = SkipIntro();
    const int move = FramesToMenu + 3;
    s.Mouse(FramesToMenu + 1, 300, 250).Mouse(move, 301, 300);  // item 2, then item 3
    const auto r = RunGame(dir, s.Text(), {"--frames", std::to_string(move + 1), "--draws"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    // Eight rows, the last drawn below the screen's bottom edge.
    const auto rows = DrawsOf(r[move], MenuPicture);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.back(), (Draw{0, 490, 300, 560, 250, 550, 550, 620}));

    EXPECT_EQ(SoundsOf(r[move]), std::vector<std::string>{SelectSound});
    EXPECT_EQ(RowSourceLeft(r[move], 2), 300);
    EXPECT_EQ(RowSourceLeft(r[move], 3), 0);
    EXPECT_EQ(RowSourceLeft(r[move + 1], 2), 0);
    EXPECT_EQ(RowSourceLeft(r[move + 1], 3), 300);

    const auto& draws = r[move]["draws"];
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), nlohmann::json({"images/cursor.bmp", 0, 0, 40, 40, 301, 300, 341, 340}));
}

// One frame of the menu with the left button gone down over item `item`'s band.
void ClickItem(Game& g, int item) {
    g.IntroActive = 0;
    g.MenuActive = 1;
    g.MouseX = 400;
    g.MouseY = 70 * (item + 1) + 35;
    g.Input.SetButton(true);
    g.Input.PollInput();
    MenuFrame(g);
}

TEST(MenuClick, EachItemOpensItsScreenWithTheLockSet) {
    const std::vector<std::pair<int, std::uint8_t Game::*>> items = {
        {1, &Game::ScoresActive}, {2, &Game::LoadLevelActive},  {3, &Game::OptionsActive},
        {4, &Game::HelpActive},   {5, &Game::OtherGamesActive},
    };
    for (const auto& [item, flag] : items) {
        SCOPED_TRACE(item);
        Game g;
        ClickItem(g, item);
        EXPECT_EQ(g.*flag, 1);
        EXPECT_EQ(g.MenuActive, 0);
        EXPECT_EQ(g.InputLock, 1);
        EXPECT_EQ(g.InputLockCounter, 1) << "set without zeroing, then the menu's own lock step";
        EXPECT_EQ(g.QuitRequested, 0);
        EXPECT_EQ(g.GameActive, 0);
        EXPECT_EQ(g.SoundDevice.PlayLog, (std::vector<std::string>{SelectSound, EnterSound}));
    }
}

TEST(MenuClick, QuitNeedsNoLockAndClicksIgnoreTheLock) {
    Game quit;
    ClickItem(quit, 6);
    EXPECT_EQ(quit.QuitRequested, 1);
    EXPECT_EQ(quit.MenuActive, 0);
    EXPECT_EQ(quit.InputLock, 0);

    Game locked;
    locked.InputLock = 1;
    ClickItem(locked, 4);
    EXPECT_EQ(locked.HelpActive, 1);
}

TEST(MenuClick, NothingHappensOutsideTheBandsOrWhileTheButtonIsOnlyHeld) {
    Game outside;
    outside.IntroActive = 0;
    outside.MenuActive = 1;
    outside.MouseX = 400;
    outside.MouseY = 140;  // the edge between items 0 and 1
    outside.Input.SetButton(true);
    outside.Input.PollInput();
    MenuFrame(outside);
    EXPECT_EQ(outside.MenuActive, 1);
    EXPECT_TRUE(outside.SoundDevice.PlayLog.empty());

    Game held;
    ClickItem(held, 3);
    held.OptionsActive = 0;
    held.MenuActive = 1;
    held.Input.PollInput();  // the button is still down, but went down a frame ago
    MenuFrame(held);
    EXPECT_EQ(held.MenuActive, 1);
    EXPECT_EQ(held.OptionsActive, 0);
}

TEST(MenuClick, NewGameStartsTheCurrentLevelWithThreeLivesAndNoScore) {
    Game g;
    g.Level = 7;
    g.Lives = -1;
    g.Score = 4321;
    g.BubbleList.Append({});
    ClickItem(g, 0);
    EXPECT_EQ(g.GameActive, 1);
    EXPECT_EQ(g.MenuActive, 0);
    EXPECT_EQ(g.InputLock, 1);
    EXPECT_EQ(g.Level, 7);
    EXPECT_EQ(g.Lives, 3);
    EXPECT_EQ(g.Score, 0);
    // Level 7 is prepared: its walls, fresh enemies falling in from row 1, the dragon at its
    // start and nothing left of what was on the field.
    const LevelMap& map = LevelMapOf(7);
    for (int cell = 0; cell < FieldCells; ++cell)
        EXPECT_EQ(g.TileTable[static_cast<std::size_t>(cell)].Wall, map[static_cast<std::size_t>(cell)])
            << "cell " << cell;
    EXPECT_EQ(g.MonsterList.Count(), 6u);
    EXPECT_EQ(g.KillerList.Count(), 4u);
    for (std::size_t i = 0; i < g.KillerList.Count(); ++i) EXPECT_EQ(g.KillerList[i].Y, 80.0);
    EXPECT_TRUE(g.BubbleList.Empty());
    EXPECT_EQ(g.Dragon.X, 40.0);
    EXPECT_EQ(g.Dragon.Y, 520.0);
}

}  // namespace
}  // namespace orvanta::test
