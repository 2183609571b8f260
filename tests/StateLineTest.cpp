// The state line is written straight into text rather than through a JSON document; tools
// read it with JSON libraries and compare it byte for byte with older runs, so it must be
// exactly what nlohmann::json's dump() makes of the same values, with every older key in its
// place.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/StateFile.h"
#include "game/Game.h"

namespace orvanta {
namespace {

std::string StateLine(Game& g, bool withDraws) {
    std::ostringstream out;
    WriteStateLine(out, g, 17, withDraws);
    return out.str();
}

// Values at the edges of the number and text formats, in records, lists and logs.
void FillAwkwardValues(Game& g, std::vector<NDX_DrawRecord>& draws) {
    g.Dragon.X = 40;  // a whole double keeps its ".0"
    g.Dragon.Y = -0.0;
    g.Dragon.Speed = 0.1;
    g.Dragon.AnimTimer = 1e-5;  // written with an exponent
    g.Dragon.ClimbTimer = 1.5e300;
    g.Dragon.DistX = std::numeric_limits<double>::quiet_NaN();  // null
    g.Dragon.DistY = -std::numeric_limits<double>::infinity();
    g.Dragon.RatioX = 123456789012345680.0;
    g.Dragon.RatioY = 2.0 / 3.0;
    g.Dragon.Timer = -2147483647 - 1;
    g.Dragon.Facing = Direction::Left;
    g.Rand.SetState(4000000000u);
    g.MouseX = 799.75;
    g.PlayerName = "A\"B\\C\x01\x7F\xC9\xFF\t";  // quote, backslash, control bytes, Latin-1 bytes
    g.BannerText = "WELL DONE, BRAVE DRAGON !";
    g.ScoreTable = {"\xE9t\xE9|500", "", "x|-1"};
    g.PassList.clear();
    Monsters& m = g.MonsterList.Append({});
    m.X = 3.25;
    m.Dead = true;
    m.Dir = Direction::Up;
    g.KillerList.Append({});
    g.BubbleList.Append({});
    g.BonusList.Append({}).KindChosen = true;
    g.BulletList.Append({});
    g.SoundDevice.PlayLog = {"sounds/death.wav", "sounds/bonus.wav"};
    g.Music.CommandLog = {"PlayMusic"};
    draws = {{"images/dragon.bmp", {0, 0, 40, 40}, {-3, 5, 37, 45}}, {"text", {0, 0, 0, 0}, {1, 2, 1, 2}}};
    g.BackBuffer().DrawLog = &draws;
}

TEST(StateLine, IsWhatTheJsonLibraryWritesForTheSameValues) {
    for (const bool withDraws : {false, true}) {
        SCOPED_TRACE(withDraws ? "with draws" : "without draws");
        Game g;
        std::vector<NDX_DrawRecord> draws;
        FillAwkwardValues(g, draws);
        const std::string line = StateLine(g, withDraws);
        ASSERT_EQ(line.back(), '\n');
        const std::string text = line.substr(0, line.size() - 1);
        // What the library reads back it writes again unchanged: its own spacing, number and
        // string forms, and the fields in the order written.
        const auto parsed = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), text);
        EXPECT_EQ(parsed.contains("draws"), withDraws);
        if (withDraws) {
            EXPECT_EQ(parsed["draws"][0],
                      nlohmann::ordered_json::parse(R"(["images/dragon.bmp",0,0,40,40,-3,5,37,45])"));
        }

        // What a round trip cannot show: the kinds of the numbers, and the replaced bytes.
        for (const char* piece :
             {R"("frame":17,)", R"("X":40.0,"Y":-0.0,)", R"("Speed":0.1,"AnimTimer":1e-05,"ClimbTimer":1.5e+300,)",
              R"("DistX":null,"DistY":null,"RatioX":1.2345678901234568e+17,"RatioY":0.6666666666666666,)",
              R"("Timer":-2147483648,)", R"("RandState":4000000000,)", R"("Moving":0,"Trapped":0,"Dead":1,)",
              R"("KindChosen":1})", "\"PlayerName\":\"A\\\"B\\\\C\\u0001\x7F\xEF\xBF\xBD\xEF\xBF\xBD\\t\"",
              "\"ScoreTable\":[\"\xEF\xBF\xBDt\xEF\xBF\xBD|500\",\"\",\"x|-1\"],\"PassList\":[],",
              R"("sounds":["sounds/death.wav","sounds/bonus.wav"],"music":["PlayMusic"])"})
            EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
}

// Tools read older lines too: every key keeps its place, and keys added since come after all of
// them, with the values of the fields they are named after.
TEST(StateLine, KeysAddedSinceComeAfterEveryOlderKey) {
    Game g;
    std::vector<NDX_DrawRecord> draws;
    g.BackBuffer().DrawLog = &draws;
    g.PauseRequested = true;
    g.PausedPointerY = 12.5;
    g.ListPosition = 3;
    g.HallLine = "sent";
    g.NextTileTable[FieldCols + 2].Wall = 1;
    const auto line = nlohmann::ordered_json::parse(StateLine(g, true));
    std::vector<std::string> keys;
    for (const auto& item : line.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "frame", "IntroActive", "MenuActive", "ScoresActive", "LoadLevelActive", "OptionsActive", "HelpActive",
        "OtherGamesActive", "QuitRequested", "BannerActive", "GameActive", "Running", "Paused", "MusicOn",
        "MusicFrames", "InputLock", "InputLockCounter", "Level", "Lives", "Score", "GameWon", "GameOver",
        "LevelCleared", "LevelEndTimer", "LevelScrolling", "DeathCycles", "IntroProgress", "IntroZoomDone",
        "IntroLeaving", "BackgroundOffset", "MouseX", "MouseY", "HoveredItem", "LastHoveredItem", "BannerFrames",
        "BannerText", "BannerSoundPlayed", "ScorePlaced", "NameEntryActive", "InsertedRow", "PlayerName", "NameLength",
        "ScoreTable", "PassList", "FirstShownLevel", "LoadedShown", "NotOpenedShown", "NotOpenedLevel",
        "LargeTextColumn", "LargeTextRow", "SmallTextColumn", "SmallTextRow", "OptionsButton", "RandState", "Playfield",
        "Dragon", "MonsterKind", "KillerKind", "PowerItem", "WaterHead", "Bolt", "Flame", "Catcher", "BubbleKind",
        "WaterStream", "MonsterList", "KillerList", "BubbleList", "BonusList", "BulletList", "Walls", "sounds", "music",
        "draws",
        // Added since.
        "PauseKeysHeld", "PauseRequested", "PointerMovedInPause", "PausedPointerX", "PausedPointerY", "ListPosition",
        "HallLine", "NextWalls"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(line["PauseKeysHeld"], 0);
    EXPECT_EQ(line["PauseRequested"], 1);
    EXPECT_EQ(line["PausedPointerY"], 12.5);
    EXPECT_EQ(line["ListPosition"], 3);
    EXPECT_EQ(line["HallLine"], "sent");
    EXPECT_EQ(line["NextWalls"][1], "..X.................");
    EXPECT_EQ(line["Walls"][1], "....................");
}

// A second line is written from a fresh start, however long the first was.
TEST(StateLine, EachLineStandsAlone) {
    Game g;
    std::vector<NDX_DrawRecord> draws;
    FillAwkwardValues(g, draws);
    const std::string full = StateLine(g, true);
    Game plain;
    const std::string first = StateLine(plain, false);
    std::ostringstream both;
    WriteStateLine(both, g, 17, true);
    WriteStateLine(both, plain, 17, false);
    EXPECT_EQ(both.str(), full + first);
    EXPECT_EQ(nlohmann::json::parse(first)["Walls"].size(), 14u);
}

}  // namespace
}  // namespace orvanta
