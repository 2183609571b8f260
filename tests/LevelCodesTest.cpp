// Level codes: the file of opened levels, and the load-level screen with its list, preview,
// clicks and scroll buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataFileBytes.h"
#include "ForkedCopies.h"
#include "GlyphDraws.h"
#include "InGameFolder.h"
#include "field/LevelMaps.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/StringList.h"
#include "progress/LevelCodes.h"
#include "screens/LoadLevel.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

// The codes of levels 1 to n, as the file holds them once level n has been reached.
std::vector<std::string> CodesUpTo(int n) { return {LevelCodes.begin(), LevelCodes.begin() + n}; }

TEST(LevelCodeTable, FortyDifferentCodesOfTenSmallLetters) {
    // A set drops duplicates, so a size of 40 proves both the number of codes and that no two are
    // alike.
    const std::set<std::string_view> distinct(LevelCodes.begin(), LevelCodes.end());
    EXPECT_EQ(distinct.size(), 40u);
    for (auto code : LevelCodes) {
        EXPECT_EQ(code.size(), 10u) << code;
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << code;
    }
}

// Gives each test a game folder of its own and a Game that reads and writes there. Messages meant
// for the player are collected in errors, so a test can require certain ones or none.
class PassFileTest : public ::testing::Test {
protected:
    PassFileTest() {
        g.Files = folder.Files();
        g.ShowFileError = [this](const std::string& message) { errors.push_back(message); };
    }
    // The raw bytes, line ends included, which is why tests compare them with CrLfLines and not
    // with the list itself.
    std::string PassFile() const { return folder.Dir().ReadFile("data/pass.txt"); }

    InGameFolder folder;
    Game g;
    std::vector<std::string> errors;
};

// Before is the list in memory when the level is completed. After is expected twice: in memory and
// as lines of the file.
struct OpenCase {
    const char* Name;
    std::vector<std::string> Before;
    int Level;  // just completed
    std::vector<std::string> After;
};
// GoogleTest finds this by argument type and prints the case's name in place of its bytes.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.Name; }

class OpenNextLevelTest : public PassFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenNextLevelTest, AppendsTheNextCodeOnlyAtTheEndAndAlwaysWritesTheFile) {
    const OpenCase& c = GetParam();
    g.PassList = c.Before;
    g.Level = c.Level;
    // With no file there beforehand, a file found afterwards must come from this call, even in the
    // cases that leave the list as it was. It also means there are no lines on disk to merge with.
    fs::remove(folder.Dir().Data("pass.txt"));
    OpenNextLevel(g);
    EXPECT_EQ(g.PassList, c.After);
    EXPECT_EQ(PassFile(), CrLfLines(c.After));
    EXPECT_TRUE(errors.empty());
    // A finished write must leave no temporary file beside the list.
    EXPECT_FALSE(fs::exists(folder.Dir().Data("pass.txt.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenNextLevelTest,
    ::testing::Values(OpenCase{"FirstTimeLevelOne", CodesUpTo(1), 1, CodesUpTo(2)},
                      OpenCase{"ReplayedEarlierLevel", CodesUpTo(5), 2, CodesUpTo(5)},
                      OpenCase{"Level39OpensTheLast", CodesUpTo(39), 39, CodesUpTo(40)},
                      OpenCase{"Level40AddsNothing", CodesUpTo(40), 40, CodesUpTo(40)},
                      // Too short a file: the next code still goes last, where it opens nothing.
                      OpenCase{
                          "FileShorterThanTheLevel", CodesUpTo(1), 5, {LevelCodes[0].data(), LevelCodes[5].data()}},
                      OpenCase{"EmptyList", {}, 1, {LevelCodes[1].data()}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_F(PassFileTest, FileWrittenByTheGameReadsBackTheSame) {
    g.PassList = CodesUpTo(2);
    g.Level = 2;
    OpenNextLevel(g);
    // Reads the file back as lines instead of comparing bytes, so the line ends the game writes
    // must be ones that LoadLines takes off again.
    EXPECT_EQ(LoadLines((folder.Dir().Path() / "data/pass.txt").string(), 1024), CodesUpTo(3));
}

// A list that opens no level (missing, empty, or codes out of their places, as an older game
// left it after losing the file) is kept beside, and the starting list opens level 1.
TEST_F(PassFileTest, AListThatOpensNoLevelIsKeptBesideAndLevelOneIsOpen) {
    const std::string kept =
        "data/pass.txt could not be used: it is kept as data/pass.txt.damaged, and the starting list of level codes "
        "takes its place.";
    // Bytes tells two cases apart: nullopt means there is no file at all, while an empty string
    // means a file of no length. Told lists the messages expected, in order.
    struct Case {
        const char* Name;
        std::optional<std::string> Bytes;
        std::vector<std::string> Told;
    };
    // Only a file that exists can be kept beside, so the first case has its own two messages and
    // the others share one. In the third case both codes are real, but each stands on the other's
    // line, so neither opens a level. In the last, capitals do not count as the code.
    const Case cases[] = {
        {"missing",
         std::nullopt,
         {"Cannot open file data/pass.txt", "The starting list of level codes takes its place."}},
        {"empty", "", {kept}},
        {"codes out of place", CrLfLines({std::string(LevelCodes[1]), std::string(LevelCodes[0])}), {kept}},
        {"capitals", "JILTMNDKLI\r\n", {kept}},
    };
    // Read before the loop starts removing the file, as the bytes that every case must end up
    // with.
    const std::string shipped = PassFile();
    for (const Case& c : cases) {
        // Messages and files of the case before are cleared away: a leftover damaged copy would
        // satisfy the checks below without the game having made one.
        errors.clear();
        fs::remove(folder.Dir().Data("pass.txt.damaged"));
        fs::remove(folder.Dir().Data("pass.txt"));
        if (c.Bytes) folder.Dir().WriteFile("data/pass.txt", *c.Bytes);
        LoadLevelCodes(g);
        EXPECT_EQ(errors, c.Told) << c.Name;
        EXPECT_EQ(g.PassList, CodesUpTo(1)) << c.Name;
        EXPECT_TRUE(IsLevelOpened(g, 1)) << c.Name;
        EXPECT_EQ(PassFile(), shipped) << c.Name;
        // A copy is kept exactly when there was something to keep, an empty file included.
        EXPECT_EQ(fs::exists(folder.Dir().Data("pass.txt.damaged")), c.Bytes.has_value()) << c.Name;
        if (c.Bytes) {
            // The player's bytes must be kept unchanged, so that nothing in a refused list is
            // lost.
            EXPECT_EQ(folder.Dir().ReadFile("data/pass.txt.damaged"), *c.Bytes) << c.Name;
        }
    }
}

TEST_F(PassFileTest, AListWithOneOpenedLevelIsReadAsItIs) {
    const std::vector<std::string> lines{"garbage", std::string(LevelCodes[1]), ""};
    folder.Dir().WriteFile("data/pass.txt", CrLfLines(lines));
    LoadLevelCodes(g);
    EXPECT_EQ(g.PassList, lines);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(folder.Dir().Data("pass.txt.damaged")));
}

// Another copy of the game wrote the file after this one read it: no level opened in either
// is lost, and neither list is shortened.
struct MergeCase {
    const char* Name;
    // Mine is the list this game holds in memory, Theirs the one found on disk when it saves.
    std::vector<std::string> Mine, Theirs;
    int Level;  // just completed here
    std::vector<std::string> After;
};
void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.Name; }

class MergedPassFile : public PassFileTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergedPassFile, KeepsEveryLevelOpenedInEitherCopy) {
    const MergeCase& c = GetParam();
    // The file is written behind the game's back and LoadLevelCodes is not called, so
    // OpenNextLevel itself has to read the other copy's lines before it saves.
    folder.Dir().WriteFile("data/pass.txt", CrLfLines(c.Theirs));
    g.PassList = c.Mine;
    g.Level = c.Level;
    OpenNextLevel(g);
    EXPECT_EQ(PassFile(), CrLfLines(c.After));
    // The list in memory takes over the merged lines too, so the next save starts from them.
    EXPECT_EQ(g.PassList, c.After);
    EXPECT_TRUE(errors.empty());
}

const std::string Code1(LevelCodes[0]), Code2(LevelCodes[1]), Code3(LevelCodes[2]);

INSTANTIATE_TEST_SUITE_P(Cases, MergedPassFile,
                         ::testing::Values(MergeCase{"TheirsLonger", CodesUpTo(2), CodesUpTo(5), 2, CodesUpTo(5)},
                                           MergeCase{"MineLonger", CodesUpTo(4), CodesUpTo(2), 4, CodesUpTo(5)},
                                           MergeCase{"EachOpensWhatTheOtherDoesNot",
                                                     {Code1, Code2, "y"},
                                                     {Code1, "x", Code3, "z"},
                                                     1,
                                                     {Code1, Code2, Code3, "z"}},
                                           MergeCase{"NeitherOpensALine",
                                                     {Code1, "mine"},
                                                     {Code1, "theirs"},
                                                     5,
                                                     {Code1, "mine", std::string(LevelCodes[5])}}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// Two copies on one folder complete levels at once: the one that replays an early level
// writes last or first, and the level the other opened stays opened either way.
TEST(TwoCopies, CompletingLevelsAtOnceNeverShortensTheList) {
    // One folder shared by both copies and by all rounds.
    InGameFolder folder;
    // Makes the body that one copy runs. The level is captured by value because the inner function
    // outlives this call, while the folder is captured by reference and lives to the end of the
    // test.
    auto copy = [&folder](int level) {
        return [=, &folder](const std::function<void()>& together) {
            Game g;
            g.Files = folder.Files();
            std::vector<std::string> errors;
            g.ShowFileError = [&](const std::string& message) { errors.push_back(message); };
            LoadLevelCodes(g);
            // The list is read before this call and saved after it: the test needs both copies to
            // hold the three starting lines before either writes.
            together();
            g.Level = level;
            OpenNextLevel(g);
            // A copy succeeds only if the game had no file error to show; the caller expects 0 for
            // each such copy.
            return errors.empty();
        };
    };
    // Which copy writes last can differ from run to run, so the race is repeated.
    for (int round = 0; round < 10; ++round) {
        // Back to three lines for every round, or the fourth code from the round before would hide
        // a lost one.
        folder.Dir().WriteFile("data/pass.txt", CrLfLines(CodesUpTo(3)));
        // Completing level 3 adds the fourth code. Completing level 1 adds nothing but still
        // writes, so a copy that saved its own three lines last, without merging, would take level
        // 4 away again.
        EXPECT_EQ(RunInForkedCopies({copy(3), copy(1)}), (std::vector<int>{0, 0})) << "round " << round;
        EXPECT_EQ(folder.Dir().ReadFile("data/pass.txt"), CrLfLines(CodesUpTo(4))) << "round " << round;
    }
}

TEST(LevelOpened, OnlyWhenLineNHoldsExactlyLevelNsCode) {
    Game g;
    g.PassList = CodesUpTo(3);
    // One space after the code is enough to close level 2: lines are compared whole, not trimmed.
    g.PassList[1] = std::string(LevelCodes[1]) + " ";
    g.PassList.push_back(std::string(LevelCodes[4]));  // level 5's code on line 4
    struct Case {
        int Level;
        bool Opened;
    };
    for (const Case c : {Case{1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {0, false}, {41, false}})
        EXPECT_EQ(IsLevelOpened(g, c.Level), c.Opened) << "level " << c.Level;
    g.PassList.clear();
    EXPECT_FALSE(IsLevelOpened(g, 1));
}

// The entry at list position k has its box from y = 138 + 28k to 161 + 28k, x 600 to 735.
int EntryTop(int position) { return 138 + 28 * position; }

// Puts a Game straight into the load-level screen with levels 1 to 3 opened, with no menu or
// window loop around it. Tests set the pointer, buttons or keys, run single frames, and read the
// result from the game's fields, the draw log and the sound log.
class LoadLevelTest : public ::testing::Test {
protected:
    LoadLevelTest() {
        g.IntroActive = 0;
        g.LoadLevelActive = 1;
        g.HoveredItem = 2;  // the menu item that opens the screen
        g.LastHoveredItem = 2;
        g.PassList = CodesUpTo(3);
        g.BackBuffer().DrawLog = &log;
    }

    // Both logs are emptied first, so after a call they hold what this one frame drew and played.
    void Frame() {
        log.clear();
        g.SoundDevice.PlayLog.clear();
        LoadLevelFrame(g);
    }

    // Only moves the pointer; nothing reacts until the next frame.
    void PointAt(double x, double y) {
        g.MouseX = x;
        g.MouseY = y;
    }

    // Runs exactly one frame with the button down and releases it afterwards without another, so
    // the checks that follow see the state right after the click frame.
    void Click(double x, double y) {
        PointAt(x, y);
        g.Input.LeftButtonDown = g.Input.LeftButtonPressed = true;
        Frame();
        g.Input.LeftButtonDown = g.Input.LeftButtonPressed = false;
    }

    // Picks records by the picture's name and keeps them in drawing order. They are copies, so
    // they stay valid when the next frame empties the log.
    std::vector<NDX_DrawRecord> DrawsOf(const NDX_Surface& picture) const {
        std::vector<NDX_DrawRecord> found;
        for (const auto& d : log)
            if (d.Picture == picture.Name()) found.push_back(d);
        return found;
    }

    Game g;
    std::vector<NDX_DrawRecord> log;
};

TEST_F(LoadLevelTest, ListDrawsOpenedLevelsFromTheFirstGlyphRowAndTheRestFromTheSecond) {
    Frame();
    const auto glyphs = LargeGlyphs(log);
    EXPECT_EQ(TextAtY(glyphs, 28), "LOAD LEVEL:");
    // List positions count from 1, so the first entry is at y = 138 + 28 = 166.
    for (int k = 1; k <= 10; ++k) {
        const int y = EntryTop(k);
        EXPECT_EQ(TextAtY(glyphs, y), "LEVEL " + std::to_string(k));
        std::vector<DrawnGlyph> row;
        std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(row), [y](auto& d) { return d.Y == y; });
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Glyphs are 15 pixels apart. The row of the glyph picture tells opened from closed: 0
            // for levels 1 to 3, 1 for the rest.
            EXPECT_EQ(row[i].X, 600 + 15 * static_cast<int>(i)) << "level " << k;
            EXPECT_EQ(row[i].GlyphRow, k <= 3 ? 0 : 1) << "level " << k;
        }
    }
    // The marker on the hovered level, 12 pixels left of its box and 5 below its top.
    const auto marker = DrawsOf(g.Pictures.Red);
    // Exactly one marker, on level 2, because the constructor left HoveredItem at 2.
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(marker[0].Target.Left, 588);
    EXPECT_EQ(marker[0].Target.Top, EntryTop(2) + 5);
    ASSERT_EQ(DrawsOf(g.Pictures.Levels).size(), 1u);
    EXPECT_EQ(DrawsOf(g.Pictures.Levels)[0].Target.Left, 575);
    EXPECT_EQ(DrawsOf(g.Pictures.Levels)[0].Target.Top, 80);
    EXPECT_EQ(DrawsOf(g.Pictures.Cursor).size(), 1u);
}

TEST_F(LoadLevelTest, ScrolledListShowsLevels31To40) {
    g.FirstShownLevel = 31;
    g.PassList = CodesUpTo(40);
    // Index 34 is the line of level 35, shown at position 35 - 30 = 5. The line exists but does
    // not match, so that entry alone must use the second glyph row.
    g.PassList[34] = "wrongcode!";
    Frame();
    const auto glyphs = LargeGlyphs(log);
    EXPECT_EQ(TextAtY(glyphs, EntryTop(1)), "LEVEL 31");
    EXPECT_EQ(TextAtY(glyphs, EntryTop(10)), "LEVEL 40");
    for (const auto& d : glyphs) {
        if (d.Y == 28) continue;  // the title
        EXPECT_EQ(d.GlyphRow, d.Y == EntryTop(5) ? 1 : 0) << "y " << d.Y;
    }
    EXPECT_TRUE(DrawsOf(g.Pictures.Red).empty()) << "level 2 is not in the list";
}

TEST_F(LoadLevelTest, PreviewDrawsTheHoveredLevelsMapAtHalfSizeWithItsOwnTiles) {
    struct Case {
        int Level;
        NDX_Rect Tile;  // levels 21 to 40 use the tiles of levels 1 to 20
    };
    // Tiles are 40 pixels wide and side by side: level 2 takes the second, from 40 to 80. Level 23
    // counts as 23 - 20 = 3 and takes the third, from 80 to 120.
    for (const Case c : {Case{2, {40, 0, 80, 40}}, Case{23, {80, 0, 120, 40}}}) {
        const int level = c.Level;
        const NDX_Rect& tile = c.Tile;
        g.HoveredItem = level;
        // Marks a single wall in the playfield's table, so the count at the end of the loop shows
        // whether the preview wrote its own map into it.
        g.TileTable[7].Wall = 1;
        Frame();
        const auto backgrounds = DrawsOf(g.Pictures.Fon);
        // One background for each cell of a map of 20 columns and 14 rows, walls included.
        ASSERT_EQ(backgrounds.size(), 280u);
        const LevelMap& map = LevelMapOf(level);
        std::vector<NDX_Rect> wallCells;
        for (int cell = 0; cell < 280; ++cell)
            if (map[static_cast<std::size_t>(cell)] == 1) {
                // Cell 25 is column 5 of row 1, so it goes to x = 200, y = 170. The whole preview
                // spans x from 100 to 500 and y from 150 to 430.
                const int x = 100 + 20 * (cell % 20), y = 150 + 20 * (cell / 20);
                wallCells.push_back({x, y, x + 20, y + 20});
            }
        std::vector<NDX_Rect> drawnWalls;
        for (const auto& d : DrawsOf(g.Pictures.Wall)) {
            EXPECT_EQ(d.Source, tile);
            drawnWalls.push_back(d.Target);
        }
        // Walls are gathered in drawing order and compared as a list, so a wall out of place, one
        // drawn twice or a different order all fail.
        EXPECT_EQ(drawnWalls, wallCells) << "level " << level;
        for (const auto& d : backgrounds) {
            EXPECT_EQ(d.Source, tile);
            EXPECT_EQ(d.Target.Width(), 20);
            EXPECT_GE(d.Target.Left, 100);
            EXPECT_LE(d.Target.Right, 500);
            EXPECT_GE(d.Target.Top, 150);
            EXPECT_LE(d.Target.Bottom, 430);
        }
        // Every background before the first wall.
        const auto firstWall =
            std::find_if(log.begin(), log.end(), [&](auto& d) { return d.Picture == "images/wall.bmp"; });
        EXPECT_TRUE(std::none_of(firstWall, log.end(), [](auto& d) { return d.Picture == "images/fon.bmp"; }));
        EXPECT_EQ(std::count_if(g.TileTable.begin(), g.TileTable.end(), [](auto& t) { return t.Wall == 1; }), 1)
            << "the playfield's table is left alone";
    }
}

TEST_F(LoadLevelTest, HoverMovesTheMarkerWithOneSelectSoundAndBoxEdgesHoverNothing) {
    PointAt(650, EntryTop(4) + 10);
    Frame();
    EXPECT_EQ(g.HoveredItem, 4);
    EXPECT_EQ(g.LastHoveredItem, 4);
    EXPECT_EQ(g.SoundDevice.PlayLog, std::vector<std::string>{"sounds/menuSelect.wav"});
    // The pointer has not moved, so the hovered entry equals the last one and the sound must not
    // play again.
    Frame();
    EXPECT_TRUE(g.SoundDevice.PlayLog.empty());
    ASSERT_EQ(DrawsOf(g.Pictures.Red).size(), 1u);
    EXPECT_EQ(DrawsOf(g.Pictures.Red)[0].Target.Top, EntryTop(4) + 5);

    struct Point {
        double X, Y;
    };
    // Points on the four edges of entry 6's box, which count as outside, and one in the gap below
    // it: boxes are 23 high but 28 apart. Hovering nothing keeps the last level marked, so 4 must
    // remain.
    for (const Point p : {Point{600, EntryTop(6) + 10.0},
                          {735, EntryTop(6) + 10.0},
                          {650, EntryTop(6) + 0.0},
                          {650, EntryTop(6) + 23.0},
                          {650, EntryTop(6) + 25.0}}) {
        PointAt(p.X, p.Y);
        Frame();
        EXPECT_EQ(g.HoveredItem, 4) << p.X << "," << p.Y;
    }
    // Half a pixel inside the left and lower edges. Cutting the position down to whole pixels
    // would put x at 600, on the edge, and miss the entry.
    PointAt(600.5, EntryTop(6) + 22.5);
    Frame();
    EXPECT_EQ(g.HoveredItem, 6);
}

TEST_F(LoadLevelTest, ClicksLoadOpenedLevelsAndNameTheOnesNotOpened) {
    g.PassList.push_back("notlevel4!");  // a line that exists but does not match answers nothing

    Click(650, EntryTop(5) + 10);
    // The click also moves the pointer from level 2 to level 5, which clears the messages. The new
    // message must survive that, so clearing has to come before the click is handled.
    EXPECT_EQ(g.NotOpenedShown, 1);
    EXPECT_EQ(g.NotOpenedLevel, 5);
    EXPECT_EQ(g.LoadedShown, 0);
    // The pointer stays where it is and the button is up: the message remains from one frame to
    // the next.
    Frame();
    const auto notOpened = LargeGlyphs(log);
    EXPECT_EQ(TextAtY(notOpened, 465), "LEVEL 5 IS NOT OPENED");
    ASSERT_FALSE(notOpened.empty());
    // The text has 21 characters, so the last one, at index 20, starts at 140 + 300 = 440. This
    // fixes the left end at 140.
    EXPECT_EQ(notOpened.back().X, 140 + 15 * 20);

    Click(650, EntryTop(3) + 10);
    EXPECT_EQ(g.Level, 3);
    EXPECT_EQ(g.LoadedShown, 1);
    EXPECT_EQ(g.NotOpenedShown, 0) << "moving onto another entry clears the messages";
    EXPECT_EQ(g.SoundDevice.PlayLog, std::vector<std::string>{"sounds/menuSelect.wav"}) << "no sound for the click";
    Frame();
    const auto glyphs = LargeGlyphs(log);
    EXPECT_EQ(TextAtY(glyphs, 465), "LEVEL 3 IS LOADED");
    EXPECT_EQ(TextAtY(glyphs, 488), "PRESS ESC TO RETURN");
    const auto loaded = std::find_if(glyphs.begin(), glyphs.end(), [](auto& d) { return d.Y == 465; });
    ASSERT_NE(loaded, glyphs.end());
    EXPECT_EQ(loaded->X, 170);

    // Moving to level 4 clears the message about level 3, and the click sets none: a level with a
    // wrong line is neither loaded nor named, and the chosen level stays 3.
    Click(650, EntryTop(4) + 10);
    EXPECT_EQ(g.Level, 3);
    EXPECT_EQ(g.LoadedShown, 0);
    EXPECT_EQ(g.NotOpenedShown, 0);

    // The click acts whatever the lock.
    g.InputLock = 1;
    Click(650, EntryTop(1) + 10);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.LoadedShown, 1);
}

TEST_F(LoadLevelTest, ScrollButtonsStepOncePerLockAndStopAt1And31) {
    struct Case {
        const char* Name;
        int X, Y, From, To;
        bool Sound;
    };
    const Case cases[] = {
        {"up", 650, 100, 5, 4, true},
        {"up at the top", 650, 100, 1, 1, false},
        {"down", 650, 480, 5, 6, true},
        {"down at the bottom", 650, 480, 31, 31, false},
        {"on the up edge", 575, 100, 5, 5, false},
        {"between the buttons", 300, 300, 5, 5, false},
    };
    for (const Case& c : cases) {
        g.FirstShownLevel = c.From;
        // The press of the case before has taken the lock, and with it held this click would not
        // scroll.
        g.InputLock = 0;
        Click(c.X, c.Y);
        EXPECT_EQ(g.FirstShownLevel, c.To) << c.Name;
        EXPECT_EQ(g.InputLock, 1) << c.Name << ": any press takes the lock";
        // Looks for the enter sound by name and wants it exactly once. It marks a real step, so at
        // either end of the range the press must be silent.
        const bool entered = std::count(g.SoundDevice.PlayLog.begin(), g.SoundDevice.PlayLog.end(),
                                        std::string("sounds/menuEnter.wav")) == 1;
        EXPECT_EQ(entered, c.Sound) << c.Name;
    }

    // Held down, the button scrolls again each time the lock clears: once in 21 frames.
    g.FirstShownLevel = 10;
    g.InputLock = 0;
    // Counting starts from 0, so the first gap is a full lock period and not the rest of one left
    // by the cases above.
    g.InputLockCounter = 0;
    PointAt(650, 480);
    // Held but not newly pressed: scrolling goes by the button's state, unlike a click made
    // through Click, which sets both flags.
    g.Input.LeftButtonDown = true;
    std::vector<int> steps;
    for (int frame = 1; frame <= 50; ++frame) {
        const int before = g.FirstShownLevel;
        Frame();
        if (g.FirstShownLevel != before) steps.push_back(frame);
    }
    // The step in frame 1 takes the lock, and the next ones come 21 frames apart. Three steps from
    // 10 reach 13, well short of the stop at 31.
    EXPECT_EQ(steps, (std::vector<int>{1, 22, 43}));
}

TEST_F(LoadLevelTest, EscReturnsToTheMenuWhateverTheLock) {
    g.InputLock = 1;
    g.InputLockCounter = 7;
    g.Input.KeyState[KeyEsc] = 1;
    Frame();
    EXPECT_EQ(g.LoadLevelActive, 0);
    EXPECT_EQ(g.MenuActive, 1);
    EXPECT_EQ(g.InputLock, 1);
    // The lock stays taken while its count goes back from 7 to 0, so it runs its full time in the
    // menu.
    EXPECT_EQ(g.InputLockCounter, 0);
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// The load-level screen as a player reaches it: from the menu, with three levels opened,
// clicks on a level not opened and on an opened one, then a new game on the chosen level.
TEST(LoadLevelScreen, ChosenLevelIsWhereTheNextGameStarts) {
    DataDir dir;
    dir.WriteFile("data/pass.txt", CrLfLines(CodesUpTo(3)));
    // The frame in which the menu item is clicked. The later inputs and checks are counted from
    // it, so a longer way to the menu changes only this number.
    const int open = FramesToMenu + 3;
    // The pointer is moved one frame before the first click, so the menu item is already hovered
    // when the button goes down.
    const std::string script = SkipIntro()
                                   .Mouse(FramesToMenu + 2, 400, 245)  // the menu's load-level item
                                   .Click(open, 400, 245)
                                   .Mouse(open + 5, 650, EntryTop(5) + 10)
                                   .Click(open + 10, 650, EntryTop(5) + 10)
                                   .Click(open + 20, 650, EntryTop(3) + 10)
                                   .Press(open + 30, KeyEsc)
                                   .Click(open + 60, 400, 100)  // new game
                                   .Text();
    // The run has to reach frame open + 60, the last one the checks read.
    const auto r = RunGame(dir, script, {"--frames", std::to_string(open + 61), "--draws"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    // Opened in the frame of the click, with the menu's item 2 as the marked level.
    EXPECT_EQ(r[open]["LoadLevelActive"], 1);
    // Menu and list share HoveredItem, so the number of the clicked menu item becomes the level
    // first marked.
    EXPECT_EQ(r[open]["HoveredItem"], 2);
    // The list is looked for one frame after the click that opens the screen.
    const auto list = LargeGlyphs(DrawsOfFrame(r[open + 1]));
    for (int k = 1; k <= 10; ++k) {
        for (const auto& d : list) {
            // Skips the title and any other text outside the row being checked.
            if (d.Y != EntryTop(k)) continue;
            EXPECT_EQ(d.GlyphRow, k <= 3 ? 0 : 1) << "level " << k;
        }
    }
    EXPECT_EQ(TextAtY(list, EntryTop(10)), "LEVEL 10");

    // Moving from level 2 to level 5 plays the select sound once, in the frame of the move.
    EXPECT_EQ(r[open + 5]["sounds"], nlohmann::json::array({"sounds/menuSelect.wav"}));
    EXPECT_EQ(r[open + 10]["NotOpenedShown"], 1);
    EXPECT_EQ(TextAtY(LargeGlyphs(DrawsOfFrame(r[open + 10])), 465), "LEVEL 5 IS NOT OPENED");
    EXPECT_EQ(r[open + 20]["Level"], 3);
    // The pointer went from entry 5 to entry 3 in the same frame as the click, so the earlier
    // message is gone when the new one appears.
    EXPECT_EQ(r[open + 20]["NotOpenedShown"], 0);
    EXPECT_EQ(TextAtY(LargeGlyphs(DrawsOfFrame(r[open + 20])), 465), "LEVEL 3 IS LOADED");

    EXPECT_EQ(r[open + 30]["LoadLevelActive"], 0);
    // Read one frame after Esc closes the screen.
    EXPECT_EQ(r[open + 31]["MenuActive"], 1);
    // The thirty frames between Esc and this click are more than the 21 frames for which a press
    // was seen to hold the input lock.
    EXPECT_EQ(r[open + 60]["GameActive"], 1);
    // The new game must keep the level chosen on the screen instead of starting again at 1.
    EXPECT_EQ(r[open + 60]["Level"], 3);
    EXPECT_EQ(r[open + 60]["Lives"], 3);
    EXPECT_EQ(dir.ReadFile("data/pass.txt"), CrLfLines(CodesUpTo(3))) << "choosing a level writes nothing";
}

}  // namespace
}  // namespace orvanta::test
