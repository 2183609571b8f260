// The 40 level maps: the rules every map keeps, and the proof that the dragon can get everywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DragonReachability.h"
#include "PlayFixture.h"
#include "field/LevelMaps.h"
#include "play/Dragon.h"

namespace orvanta::test {

// Checks the level maps in two stages: first their layout against fixed rules, then whether a
// search for the dragon's reach covers every cell that can be stood on. The second stage rests on
// a movement model, StepDragonMotion. Small hand-made rooms pin down its single moves, and a long
// random run compares it with UpdateDragon after every frame. PrintTo sits in DragonMotion's own
// namespace because googletest finds it there by argument-dependent lookup, both for failed
// comparisons and for PrintToString in GameAgrees.
void PrintTo(const DragonMotion& d, std::ostream* out) {
    *out << "{X " << d.X << ", Y " << d.Y << (d.Airborne ? ", Airborne" : "") << (d.SideJump ? ", SideJump" : "")
         << (d.Rising ? ", rising" : "") << ", ClimbTimer " << d.ClimbTimer << "}";
}

}  // namespace orvanta::test

namespace orvanta {
namespace {

using test::CellSet;
using test::DragonMotion;
using test::HeldKeys;

// The index of a cell in a map or a cell set.
std::size_t CellAt(int col, int row) { return static_cast<std::size_t>(row * FieldCols + col); }

bool IsWall(const LevelMap& map, int col, int row) { return map[CellAt(col, row)] == 1; }

std::string Level(int level) { return "level " + std::to_string(level); }

// Turns each set index back into column and row, the reverse of CellAt: with 20 columns, index 25
// becomes " (5,1)". The leading space lets the list follow straight after a message's colon, and
// an empty set gives an empty text.
std::string CellList(const CellSet& cells) {
    std::string text;
    for (int cell = 0; cell < FieldCells; ++cell)
        if (cells[static_cast<std::size_t>(cell)])
            text += " (" + std::to_string(cell % FieldCols) + "," + std::to_string(cell / FieldCols) + ")";
    return text;
}

// The columns where the top and bottom rows are open; every other level is closed.
const std::map<int, std::set<int>> GapColumns = {
    {5, {3, 4, 15, 16}}, {9, {9, 10}}, {15, {9, 10}}, {24, {9, 10}}, {25, {4, 5, 9, 10, 14, 15}}};

// A level without an entry gets an empty set, which the border test reads as closed in every
// column.
std::set<int> GapsOf(int level) {
    const auto found = GapColumns.find(level);
    return found == GapColumns.end() ? std::set<int>{} : found->second;
}

// Levels whose interior walls are plain platforms in every second row.
const std::set<int> PlatformRowLevels = {1, 2, 8, 18, 19, 31, 39};

// Leaves out the border rows and columns, since those are wall in nearly every place and would
// make each row count. A row with a single wall cell is enough to be listed.
std::set<int> InteriorWallRows(const LevelMap& map) {
    std::set<int> rows;
    for (int row = 1; row < FieldRows - 1; ++row)
        for (int col = 1; col < FieldCols - 1; ++col)
            if (IsWall(map, col, row)) rows.insert(row);
    return rows;
}

int WallCount(const LevelMap& map) { return static_cast<int>(std::count(map.begin(), map.end(), 1)); }

// Only 'X' becomes wall; any other character is open. The rows are indexed without a check, so
// callers must pass at least FieldRows rows of at least FieldCols characters.
LevelMap MapFromRows(const std::vector<std::string_view>& rows) {
    LevelMap map{};
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            map[CellAt(col, row)] = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'X' ? 1 : 0;
    return map;
}

TEST(LevelMaps, Level1IsThePyramid) {
    const std::vector<std::string_view> pyramid(test::FirstLevelWalls.begin(), test::FirstLevelWalls.end());
    EXPECT_EQ(LevelMapOf(1), MapFromRows(pyramid));
}

TEST(LevelMaps, OnlyLevels1To40Exist) {
    EXPECT_THROW(LevelMapOf(0), std::out_of_range);
    EXPECT_THROW(LevelMapOf(LevelCount + 1), std::out_of_range);
}

TEST(LevelMaps, EveryLevelHasItsOwnMap) {
    for (int level = 1; level <= LevelCount; ++level)
        for (int other = level + 1; other <= LevelCount; ++other)
            EXPECT_NE(LevelMapOf(level), LevelMapOf(other)) << Level(level) << " and " << Level(other);
}

TEST(LevelMaps, SideColumnsAreWallInEveryRow) {
    for (int level = 1; level <= LevelCount; ++level)
        for (int row = 0; row < FieldRows; ++row) {
            EXPECT_TRUE(IsWall(LevelMapOf(level), 0, row)) << Level(level) << ", row " << row;
            EXPECT_TRUE(IsWall(LevelMapOf(level), FieldCols - 1, row)) << Level(level) << ", row " << row;
        }
}

// Both rows are compared with the same set, so a gap in the floor must have its counterpart in the
// ceiling of the same column. The dragon drops out at the bottom and comes back at the top, and
// needs an opening at both ends.
TEST(LevelMaps, TopAndBottomRowsAreOpenOnlyAtMatchingGaps) {
    for (int level = 1; level <= LevelCount; ++level) {
        const std::set<int> gaps = GapsOf(level);
        for (int col = 0; col < FieldCols; ++col) {
            const bool open = gaps.count(col) == 1;
            EXPECT_EQ(IsWall(LevelMapOf(level), col, 0), !open) << Level(level) << ", top row, column " << col;
            EXPECT_EQ(IsWall(LevelMapOf(level), col, FieldRows - 1), !open)
                << Level(level) << ", bottom row, column " << col;
        }
    }
}

// Column 1, row 12 is the cell the dragon starts in, at X 40 and Y 520. Y marks its lower edge, so
// 520 is the top of row 13, which has to be wall to carry it.
TEST(LevelMaps, DragonStartIsFreeAboveAWall) {
    for (int level = 1; level <= LevelCount; ++level) {
        EXPECT_FALSE(IsWall(LevelMapOf(level), 1, 12)) << Level(level);
        EXPECT_TRUE(IsWall(LevelMapOf(level), 1, 13)) << Level(level);
    }
}

TEST(LevelMaps, RowOneIsFreeForTheEnemiesToAppear) {
    for (int level = 1; level <= LevelCount; ++level)
        for (int col = 1; col < FieldCols - 1; ++col)
            EXPECT_FALSE(IsWall(LevelMapOf(level), col, 1)) << Level(level) << ", column " << col;
}

TEST(LevelMaps, PlatformRowLevelsUseOnlyEverySecondRow) {
    const std::set<int> platformRows = {3, 5, 7, 9, 11};
    for (const int level : PlatformRowLevels) {
        const std::set<int> rows = InteriorWallRows(LevelMapOf(level));
        // std::includes needs both ranges sorted, which std::set guarantees. It asks for a subset,
        // so a level may leave some of the five rows empty.
        EXPECT_TRUE(std::includes(platformRows.begin(), platformRows.end(), rows.begin(), rows.end())) << Level(level);
    }
}

TEST(LevelMaps, OtherLevelsBuildShapesAcrossMostRows) {
    for (int level = 1; level <= LevelCount; ++level) {
        if (PlatformRowLevels.count(level) == 1) continue;
        // Rows 2 to 12 can hold walls; "most" is more than half of them.
        EXPECT_GE(InteriorWallRows(LevelMapOf(level)).size(), 6u) << Level(level);
    }
}

// The count takes in the border. A closed 20 by 14 frame is 64 cells, so the lower bound of 96
// asks for at least 32 walls inside it; each gap column takes two cells off the frame and raises
// that number.
TEST(LevelMaps, WallCountsStayWithinTheRange) {
    for (int level = 1; level <= LevelCount; ++level) {
        EXPECT_GE(WallCount(LevelMapOf(level)), 96) << Level(level);
        EXPECT_LE(WallCount(LevelMapOf(level)), 160) << Level(level);
    }
}

// The proof of fairness rests on the movement model, so the model is checked first against the
// dragon's rules, frame by frame, on small hand-made fields.
class DragonModel : public ::testing::Test {
protected:
    // An empty room: side walls, closed top and bottom.
    static std::vector<std::string_view> Room() {
        std::vector<std::string_view> rows(FieldRows, "X..................X");
        rows.front() = rows.back() = "XXXXXXXXXXXXXXXXXXXX";
        return rows;
    }

    // Holds the same keys for the whole run. The dragon is passed and returned by value, so a test
    // can continue from an earlier result, as the jump test does from top to almost to landed.
    static DragonMotion Run(const LevelMap& map, DragonMotion dragon, HeldKeys keys, int frames) {
        for (int frame = 0; frame < frames; ++frame) dragon = test::StepDragonMotion(map, dragon, keys);
        return dragon;
    }
};

// At 2 pixels a frame the 12 pixels from 52 to 40 take 6 frames; the other 14 press against the
// wall and must not move the dragon. The step right then shows that it isn't stuck there.
TEST_F(DragonModel, WalkingLeftStopsFlushWithTheWall) {
    const LevelMap room = MapFromRows(Room());
    const DragonMotion stopped = Run(room, DragonMotion{.X = 52, .Y = 520}, HeldKeys::Left, 20);
    EXPECT_EQ(stopped.X, 40);
    EXPECT_EQ(test::StepDragonMotion(room, stopped, HeldKeys::Right).X, 42);
}

// The platform in row 11 is directly overhead, so the dragon rises through it and lands on it from
// above, at Y 440 (11 times 40).
TEST_F(DragonModel, StraightJumpRisesOneHundredPixelsAndLandsOnAOneCellPlatform) {
    std::vector<std::string_view> rows = Room();
    rows[11] = "X.X................X";
    const LevelMap map = MapFromRows(rows);
    // The 50th step up reaches 420 and the fall starts in the same frame.
    const DragonMotion top = Run(map, DragonMotion{.X = 80, .Y = 520}, HeldKeys::Up, 50);
    EXPECT_EQ(top.Y, 422);
    EXPECT_FALSE(top.Rising);
    // Nine steps of 2 pixels lead from 422 to 440, level with the platform's top, yet the dragon
    // still counts as airborne. Landing is noticed only in the next frame, which leaves Y as it
    // is.
    const DragonMotion almost = Run(map, top, HeldKeys::None, 9);
    EXPECT_EQ(almost.Y, 440);
    EXPECT_TRUE(almost.Airborne);
    const DragonMotion landed = Run(map, almost, HeldKeys::None, 1);
    EXPECT_EQ(landed, (DragonMotion{.X = 80, .Y = 440}));
}

// Same place as in the test before, but with row 10 walled as well. The whole state is compared,
// so a refused jump may not change Y, the flags or ClimbTimer.
TEST_F(DragonModel, NoStraightJumpUnderATwoCellCeiling) {
    std::vector<std::string_view> rows = Room();
    rows[10] = "X.X................X";
    rows[11] = "X.X................X";
    const DragonMotion start{.X = 80, .Y = 520};
    EXPECT_EQ(test::StepDragonMotion(MapFromRows(rows), start, HeldKeys::Up), start);
}

// From column 2, row 12 the wall at column 3, row 11 is the cell above the one on the right, so
// only the jump to the right is refused. On the left both cells are free, and the first 2 pixels
// of the rise come in the same frame.
TEST_F(DragonModel, SidewaysJumpNeedsTheCellsBesideAndAboveBesideFree) {
    std::vector<std::string_view> rows = Room();
    rows[11] = "X..X...............X";
    const LevelMap map = MapFromRows(rows);
    const DragonMotion blocked = test::StepDragonMotion(map, DragonMotion{.X = 80, .Y = 520}, HeldKeys::RightUp);
    EXPECT_FALSE(blocked.SideJump);
    EXPECT_EQ(blocked.X, 82);  // the walk goes on
    const DragonMotion jumping = test::StepDragonMotion(map, DragonMotion{.X = 80, .Y = 520}, HeldKeys::LeftUp);
    EXPECT_TRUE(jumping.SideJump);
    EXPECT_EQ(jumping.Y, 518);
}

TEST_F(DragonModel, FallsOutThroughABottomGapAndComesBackAtTheTop) {
    std::vector<std::string_view> rows = Room();
    rows[0] = "XXXXXXXXX..XXXXXXXXX";
    rows[13] = "XXXXXXXXX..XXXXXXXXX";
    const LevelMap map = MapFromRows(rows);
    // X 360 is column 9, the left half of the gap. The dragon starts airborne because there is no
    // floor under it.
    DragonMotion dragon{.X = 360, .Y = 520, .Airborne = true};
    while (dragon.Y < 640) dragon = test::StepDragonMotion(map, dragon, HeldKeys::None);
    EXPECT_EQ(test::StepDragonMotion(map, dragon, HeldKeys::None).Y, 0);
}

// The ledge's top is at Y 400, 120 pixels above the floor at 520, while a jump rises 100. Only the
// floor is reached, so the result equals the standable cells of an empty room. The step in row 11
// splits the climb into 80 and 40 pixels, and then every standable cell is reached.
TEST_F(DragonModel, SearchFindsNoLedgeThreeRowsUp) {
    std::vector<std::string_view> rows = Room();
    rows[10] = "X.......XXXX.......X";  // its top is three rows above the floor
    EXPECT_EQ(test::SearchDragonReach(MapFromRows(rows)).Standing, test::StandableCells(MapFromRows(Room())));
    rows[11] = "X.....XX...........X";  // a step halfway up
    EXPECT_EQ(test::SearchDragonReach(MapFromRows(rows)).Standing, test::StandableCells(MapFromRows(rows)));
}

// The proof searches with the model, so the model has to move exactly like UpdateDragon. Only
// the dragon's own update runs: no enemy, item or catcher can end its walk.
class ModelAgainstTheGame : public test::PlayFixture {
protected:
    void StartLevel(int level) {
        g.Level = level;
        BuildTileTable(g);
        ResetLevel(g);  // fills both enemy lists too, so the level never ends here
        // The comparison starts from a default DragonMotion, and one g serves all the levels in
        // turn, so these fields must not carry over from the level before.
        g.Dragon.Airborne = 0;
        g.Dragon.SideJump = 0;
        g.Dragon.ClimbTimer = 0;
    }

    // Polling comes first so that the update works with the keys set for this frame, the same ones
    // the model is given.
    void DragonStep() {
        g.Input.PollInput();
        UpdateDragon(g);
    }

    // Sets all three keys on every call, up as well as down, so nothing stays pressed from the
    // previous choice; None releases them all.
    void HoldKeys(HeldKeys keys) {
        Hold(KeyLeft, keys == HeldKeys::Left || keys == HeldKeys::LeftUp);
        Hold(KeyRight, keys == HeldKeys::Right || keys == HeldKeys::RightUp);
        Hold(KeyUp, keys == HeldKeys::Up || keys == HeldKeys::LeftUp || keys == HeldKeys::RightUp);
    }

    ::testing::AssertionResult GameAgrees(const DragonMotion& model) const {
        const object& d = g.Dragon;
        if (d.X == model.X && d.Y == model.Y && (d.Airborne != 0) == model.Airborne &&
            (d.SideJump != 0) == model.SideJump && (d.VertDir == Direction::Up) == model.Rising &&
            d.ClimbTimer == model.ClimbTimer)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "game: X " << d.X << ", Y " << d.Y << ", Airborne " << int(d.Airborne) << ", SideJump "
               << int(d.SideJump) << ", VertDir " << DirectionName(d.VertDir) << ", ClimbTimer " << d.ClimbTimer
               << "; model: " << ::testing::PrintToString(model);
    }
};

TEST_F(ModelAgainstTheGame, MovesFrameForFrameLikeUpdateDragon) {
    std::minstd_rand random(7);  // fixed, so that a failure repeats
    for (const int level : {1, 5, 20, 25, 35}) {
        StartLevel(level);
        DragonMotion model;
        for (int frame = 1; frame <= 5000;) {
            const HeldKeys keys = test::AllHeldKeys[random() % test::AllHeldKeys.size()];
            HoldKeys(keys);
            // Each choice is held for 1 to 40 frames, long enough for walks and whole stretches of
            // a jump. The inner loop advances frame too, so a hold begun at frame 5000 still runs
            // to its end.
            for (int held = 1 + static_cast<int>(random() % 40); held > 0; --held, ++frame) {
                DragonStep();
                model = test::StepDragonMotion(LevelMapOf(level), model, keys);
                // Stops at the first difference, because every later frame would differ as a
                // result of it.
                ASSERT_TRUE(GameAgrees(model)) << Level(level) << ", frame " << frame;
            }
        }
    }
}

TEST(LevelFairness, DragonCanStandEverywhereSomethingCanStand) {
    for (int level = 1; level <= LevelCount; ++level) {
        const LevelMap& map = LevelMapOf(level);
        // Keeps the cells that can be stood on but that the search never stood on; the level
        // passes when none are left.
        const CellSet unreached = test::StandableCells(map) & ~test::SearchDragonReach(map).Standing;
        EXPECT_TRUE(unreached.none()) << Level(level) << ", cells (column,row) out of reach:" << CellList(unreached);
    }
}

TEST(LevelFairness, GapLevelsLetTheDragonDropThroughEveryGapAndNeedTheWrap) {
    for (const auto& [level, gaps] : GapColumns) {
        const LevelMap& map = LevelMapOf(level);
        const test::DragonReach reach = test::SearchDragonReach(map);
        for (const int col : gaps)
            EXPECT_TRUE(reach.Entered[CellAt(col, FieldRows - 1)]) << Level(level) << ", gap column " << col;

        // Works on a copy with both border rows walled up, which takes the wrap away and leaves
        // the interior unchanged.
        LevelMap closed = map;
        for (int col = 0; col < FieldCols; ++col) {
            closed[CellAt(col, 0)] = 1;
            closed[CellAt(col, FieldRows - 1)] = 1;
        }
        const CellSet withoutWrap = test::SearchDragonReach(closed).Standing;
        // Looks only at places lost by closing the gaps. The closed floor also adds standable
        // cells above the former gaps, and these must not count, so the two sets are not simply
        // compared for being unequal.
        EXPECT_TRUE((reach.Standing & ~withoutWrap).any())
            << Level(level) << " has no place that only the wrap reaches";
    }
}

}  // namespace
}  // namespace orvanta
