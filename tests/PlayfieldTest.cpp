// The tile tables, the level start and the drawing of the playfield with its level scroll.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "field/LevelMaps.h"
#include "game/Game.h"
#include "play/Playfield.h"

namespace orvanta {
namespace {

// Checks how a level's tiles get from its map into a table, what a restart resets, and how the
// playfield is drawn, both standing still and while one level pushes the other off. This helper
// compares a whole table with a level's map and is used after each build and after a level change.
// The drawing tests run through a fixture that records the draw calls of one DrawPlayfield call.
// During a scroll such a call also moves the level on, so the number of Draw calls matters as much
// as their results.
void ExpectTableOf(const TileTableType& table, int level) {
    const LevelMap& map = LevelMapOf(level);
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col) {
            // Tables and maps are stored row by row: with 20 columns, row 2, column 3 is cell 43.
            const std::size_t cell = static_cast<std::size_t>(row * FieldCols + col);
            // A failed ASSERT leaves only this helper, so a wrong table is reported once, at its
            // first bad cell, and the calling test runs on.
            ASSERT_EQ(table[cell].X, col * CellSize) << cell;
            ASSERT_EQ(table[cell].Y, FieldTop + row * CellSize) << cell;
            ASSERT_EQ(table[cell].Wall, map[cell]) << cell;
        }
}

TEST(TileTable, BuildsTheCurrentAndTheNextLevelAndLeavesTheCounterAtZero) {
    Game g;
    g.Level = 8;
    // Set to nonzero so that the zero below proves the build cleared it; it is set again before
    // the second build for the same reason.
    g.DeathCycles = 2;
    BuildTileTable(g);
    ExpectTableOf(g.TileTable, 8);
    EXPECT_EQ(g.DeathCycles, 0);

    g.DeathCycles = 1;
    BuildNextTileTable(g);
    ExpectTableOf(g.NextTileTable, 9);
    // Building the next level must not touch the current table, since both are drawn during a
    // scroll.
    ExpectTableOf(g.TileTable, 8);
    EXPECT_EQ(g.DeathCycles, 0);
    EXPECT_EQ(g.Level, 8);
}

TEST(TileTable, CellsOffTheFieldAreFree) {
    TileTableType table{};
    // With a wall in each cell, a "free" answer can come only from the range check. Cells 280 to
    // 299 would be the row just below the field.
    for (auto& t : table) t.Wall = 1;
    for (int cell : {-21, -1, 280, 299}) EXPECT_FALSE(IsWall(table, cell)) << cell;
    EXPECT_TRUE(IsWall(table, 0));
    EXPECT_TRUE(IsWall(table, 279));
}

TEST(ResetLevel, RestartsTheLevelAndKeepsTheGameAsItWas) {
    Game g;
    // The values up to the ResetLevel call differ from what a reset leaves, or are marks that must
    // survive it, so both kinds of field can be told apart afterwards.
    g.Level = 9;
    g.Lives = 2;
    g.Score = 1234;
    g.LevelCleared = 1;
    g.LevelEndTimer = 300;
    g.LevelScrolling = 1;
    g.Playfield.X = 370;
    g.Playfield.Y = 5;
    g.ScorePlaced = 1;
    g.PlayerName = "ANNA";
    g.BannerSoundPlayed = 1;
    g.PowerItem.Active = g.PowerItem.Present = g.PowerItem.SetUp = 1;
    g.Catcher.Timer = 5000;
    g.TileTable[50].Wall = 1;
    // A reference into the game, so the checks after the reset read the dragon as ResetLevel left
    // it.
    object& d = g.Dragon;
    d.X = 300;
    d.Y = 100;
    d.Dying = d.Moving = d.Airborne = 1;
    d.Facing = Direction::Left;
    d.VertDir = Direction::Up;
    d.ClimbTimer = 12;
    d.FireCount = 1;
    d.Frame = 3;
    g.BubbleList.Append({});
    g.BulletList.Append({});
    g.BonusList.Append({});

    ResetLevel(g);

    EXPECT_FALSE(g.LevelScrolling);
    EXPECT_FALSE(g.ScorePlaced);
    EXPECT_EQ(g.PlayerName, "");
    EXPECT_FALSE(g.BannerSoundPlayed);
    EXPECT_FALSE(g.PowerItem.Active || g.PowerItem.Present || g.PowerItem.SetUp);
    EXPECT_EQ(g.Playfield.X, 0.0);
    EXPECT_EQ(g.Playfield.Y, 0.0);
    EXPECT_EQ(d.X, 40.0);
    // Column 1, row 12: the field begins 40 pixels down, and 40 + 12 * 40 is 520.
    EXPECT_EQ(d.Y, 520.0);
    EXPECT_EQ(d.Width, 40);
    EXPECT_EQ(d.Height, 40);
    EXPECT_EQ(d.Speed, 2.0);
    EXPECT_EQ(d.Facing, Direction::Right);
    EXPECT_EQ(d.VertDir, Direction::Down);
    EXPECT_FALSE(d.Moving);
    EXPECT_FALSE(d.Dying);
    EXPECT_EQ(g.MonsterKind.Count, 6);
    EXPECT_EQ(g.KillerKind.Count, 4);
    for (const object* kind : {&g.MonsterKind, &g.KillerKind}) {
        EXPECT_EQ(kind->Width, 40);
        EXPECT_EQ(kind->Height, 40);
        EXPECT_EQ(kind->FrameCount, 7);
    }
    EXPECT_EQ(g.Catcher.Timer, 0);
    EXPECT_EQ(g.PowerItem.Width, 40);
    EXPECT_EQ(g.PowerItem.Height, 40);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_EQ(g.BulletList.Count(), 0u);
    EXPECT_EQ(g.BonusList.Count(), 0u);

    // What a restart leaves alone.
    EXPECT_EQ(g.Level, 9);
    EXPECT_EQ(g.Lives, 2);
    EXPECT_EQ(g.Score, 1234);
    EXPECT_TRUE(g.LevelCleared);
    EXPECT_EQ(g.LevelEndTimer, 300);
    // The wall set by hand is still there: filling the table is the job of BuildTileTable, which
    // has to be called separately.
    EXPECT_EQ(g.TileTable[50].Wall, 1);
    EXPECT_TRUE(d.Airborne);
    EXPECT_EQ(d.ClimbTimer, 12);
    EXPECT_EQ(d.FireCount, 1);
    EXPECT_EQ(d.Frame, 3);
}

TEST(ResetLevel, PicksTheSpriteRowsOfTheLevel) {
    struct Case {
        int Level, MonsterRow, KillerRow;
    };
    // The rows fit 2 * (Level / 4) in whole numbers, so level 9 gives 4, and the killer row is two
    // less. Below level 4 that makes it -2, which is expected here and not clamped to zero.
    for (const Case c : {Case{1, 0, -2}, Case{3, 0, -2}, Case{4, 2, 0}, Case{9, 4, 2}, Case{40, 20, 18}}) {
        Game g;
        g.Level = c.Level;
        ResetLevel(g);
        EXPECT_EQ(g.MonsterKind.SpriteRow, c.MonsterRow) << c.Level;
        EXPECT_EQ(g.KillerKind.SpriteRow, c.KillerRow) << c.Level;
    }
}

// ---- Drawing ----

class PlayfieldDrawing : public ::testing::Test {
protected:
    std::vector<NDX_DrawRecord> Draw() {
        std::vector<NDX_DrawRecord> log;
        // The surface writes to this local vector through a plain pointer, so it must be detached
        // again before the function returns.
        g.BackBuffer().DrawLog = &log;
        DrawPlayfield(g);
        g.BackBuffer().DrawLog = nullptr;
        return log;
    }

    // Keeps the drawing order, which the checks on the first and last background tile rely on.
    static std::vector<NDX_DrawRecord> Of(const std::vector<NDX_DrawRecord>& log, const NDX_Surface& picture) {
        std::vector<NDX_DrawRecord> found;
        std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                     [&](const NDX_DrawRecord& d) { return d.Picture == picture.Name(); });
        return found;
    }

    static int WallCount(int level) {
        const LevelMap& map = LevelMapOf(level);
        return static_cast<int>(std::count(map.begin(), map.end(), 1));
    }

    // The styles lie side by side in one picture: style 19 is the square from x 760 to 800.
    static NDX_Rect Tile(int style) { return {style * 40, 0, style * 40 + 40, 40}; }

    Game g;
};

TEST_F(PlayfieldDrawing, FifteenBackgroundRowsThenTheWalls) {
    struct Case {
        int Level, Style;
    };
    // There are 20 styles, used in turn: (Level - 1) % 20 gives 19 for level 20 and 0 again for
    // level 21.
    for (const Case c : {Case{1, 0}, Case{20, 19}, Case{21, 0}, Case{40, 19}}) {
        SCOPED_TRACE(c.Level);
        g.Level = c.Level;
        // The same game serves all the cases, and changing Level alone would leave the previous
        // level's walls in the table.
        BuildTileTable(g);
        const auto log = Draw();
        // 20 columns by 15 rows make 300 background tiles, one row more than the 280 cells of the
        // field.
        ASSERT_EQ(log.size(), static_cast<std::size_t>(300 + WallCount(c.Level)));
        const auto background = Of(log, g.Pictures.Fon);
        ASSERT_EQ(background.size(), 300u);
        EXPECT_EQ(background.front().Target, (NDX_Rect{0, 0, 40, 40}));  // over the HUD strip too
        EXPECT_EQ(background.back().Target, (NDX_Rect{760, 560, 800, 600}));
        for (const auto& d : background) ASSERT_EQ(d.Source, Tile(c.Style));
        // The walls come after the whole background, each at its cell.
        std::size_t i = 300;
        for (int cell = 0; cell < FieldCells; ++cell) {
            // The full name is needed because the fixture's Tile function hides the type of the
            // same name.
            const ::orvanta::Tile& t = g.TileTable[static_cast<std::size_t>(cell)];
            if (t.Wall != 1) continue;
            ASSERT_EQ(log[i].Picture, g.Pictures.Wall.Name());
            ASSERT_EQ(log[i].Source, Tile(c.Style));
            ASSERT_EQ(log[i].Target.Left, t.X);
            ASSERT_EQ(log[i].Target.Top, t.Y);
            ++i;
        }
    }
}

TEST_F(PlayfieldDrawing, TheNextLevelScrollsInOver81Frames) {
    // Going from level 20 to 21 also makes the style wrap from 19 to 0, so the two levels can be
    // told apart by their tiles.
    g.Level = 20;
    BuildTileTable(g);
    BuildNextTileTable(g);
    g.LevelScrolling = 1;
    g.Dragon.X = 333;
    const std::size_t levelDraws = static_cast<std::size_t>(300 + WallCount(20));
    const std::size_t frameDraws = levelDraws + static_cast<std::size_t>(300 + WallCount(21));

    for (int frame = 1; frame <= 81; ++frame) {
        SCOPED_TRACE(frame);
        // Each frame draws first and then moves 10 pixels: frame 1 is drawn at 0 and frame 81 at
        // 800, where the old level is wholly off the screen and the new one stands at 0.
        const int offset = 10 * (frame - 1);
        const auto log = Draw();
        ASSERT_EQ(log.size(), frameDraws);
        EXPECT_EQ(log[0].Target.Left, offset);
        EXPECT_EQ(log[0].Source, Tile(19));
        // The incoming level already shows the tile it keeps once it is current.
        EXPECT_EQ(log[levelDraws].Picture, g.Pictures.Fon.Name());
        EXPECT_EQ(log[levelDraws].Target.Left, offset - 800);
        EXPECT_EQ(log[levelDraws].Source, Tile(0));
        EXPECT_EQ(log.back().Picture, g.Pictures.Wall.Name());
        EXPECT_EQ(log.back().Target.Left, 760 + offset - 800);  // bottom-right wall of level 21
        // The last call draws at 800 and then changes the level within the same call, so its state
        // is checked after the loop instead.
        if (frame < 81) {
            ASSERT_EQ(g.Level, 20);
            ASSERT_EQ(g.Playfield.X, offset + 10);
        }
    }
    EXPECT_EQ(g.Level, 21);
    EXPECT_FALSE(g.LevelScrolling);
    EXPECT_EQ(g.Playfield.X, 0.0);
    // The level change also puts the dragon back at its starting column.
    EXPECT_EQ(g.Dragon.X, 40.0);
    ExpectTableOf(g.TileTable, 21);

    const auto after = Draw();
    ASSERT_EQ(after.size(), static_cast<std::size_t>(300 + WallCount(21)));
    EXPECT_EQ(after[0].Target.Left, 0);
    EXPECT_EQ(after[0].Source, Tile(0));
}

}  // namespace
}  // namespace orvanta
