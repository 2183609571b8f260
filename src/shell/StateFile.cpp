/*
 * Writes the game's state as one line of JSON per call. WriteStateLine takes flags, counters and
 * tables straight from Game and passes objects, lists and rectangles through small converters,
 * whose results become nested values. The sound, music and draw logs are read but not emptied, so
 * ClearFrameLogs has to run between two lines if each is to show just its own entries. Keys come
 * out in the order they are set, because Json is the insertion-ordered type.
 */
#include "shell/StateFile.h"

#include <nlohmann/json.hpp>

#include "shell/Game.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// The braces hold pairs that begin with a string, which nlohmann::json takes as an object and not
// as an array of arrays.
Json ObjectJson(const object& o) {
    return Json{{"X", o.X},
                {"Y", o.Y},
                {"StepX", o.StepX},
                {"StepY", o.StepY},
                {"Col", o.Col},
                {"Row", o.Row},
                {"Pick", o.Pick},
                {"Width", o.Width},
                {"Height", o.Height},
                {"Count", o.Count},
                {"Cell", o.Cell},
                {"DirCode", o.DirCode},
                {"Timer", o.Timer},
                {"PresenceTimer", o.PresenceTimer},
                {"PowerTimer", o.PowerTimer},
                {"SpriteRow", o.SpriteRow},
                {"FireCount", o.FireCount},
                {"Frame", o.Frame},
                {"FrameCount", o.FrameCount},
                {"DistX", o.DistX},
                {"DistY", o.DistY},
                {"RatioX", o.RatioX},
                {"RatioY", o.RatioY},
                {"Speed", o.Speed},
                {"AnimTimer", o.AnimTimer},
                {"ClimbTimer", o.ClimbTimer},
                {"Present", o.Present},
                {"Moving", o.Moving},
                {"Active", o.Active},
                {"Airborne", o.Airborne},
                {"SideJump", o.SideJump},
                {"SetUp", o.SetUp},
                {"Dying", o.Dying},
                {"Dir", o.Dir},
                {"VertDir", o.VertDir},
                {"Facing", o.Facing}};
}

// A bool stored in Json prints as true or false; this turns it into 1 or 0.
int Bit(bool b) { return b ? 1 : 0; }

// One template serves both enemy types, so a field named here without a test must exist in both or
// the build fails.
template <typename Enemy>
Json EnemyJson(const Enemy& m) {
    Json j{{"Col", m.Col}, {"Row", m.Row}, {"Cell", m.Cell}, {"WalkTimer", m.WalkTimer},
           {"ClimbTimer", m.ClimbTimer}, {"Choice", m.Choice}};
    // Decided at compile time: an enemy type without FireRoll gets no such key, rather than a
    // zero. Assigning to a new key appends it, so this line's place puts FireRoll between Choice
    // and Frame.
    if constexpr (requires { m.FireRoll; }) j["FireRoll"] = m.FireRoll;
    j["Frame"] = m.Frame;
    j["X"] = m.X;
    j["Y"] = m.Y;
    j["Speed"] = m.Speed;
    j["Moving"] = Bit(m.Moving);
    j["Trapped"] = Bit(m.Trapped);
    j["Dead"] = Bit(m.Dead);
    j["FlightStarted"] = Bit(m.FlightStarted);
    j["Airborne"] = Bit(m.Airborne);
    j["Dir"] = m.Dir;
    j["Facing"] = m.Facing;
    return j;
}

// ListJson picks among the ItemJson overloads by element type, so a new kind of list needs an
// overload of its own.
Json ItemJson(const Bubbles& b) {
    return Json{{"X", b.X},           {"Y", b.Y},         {"DirX", b.DirX}, {"DirY", b.DirY},
                {"FlightTimer", b.FlightTimer}, {"Speed", b.Speed}, {"Dir", b.Dir}};
}
Json ItemJson(const Bonuses& b) {
    return Json{{"Col", b.Col}, {"Row", b.Row},     {"Cell", b.Cell},         {"Kind", b.Kind},
                {"X", b.X},     {"Y", b.Y},         {"Speed", b.Speed},       {"Alive", Bit(b.Alive)},
                {"KindChosen", Bit(b.KindChosen)}};
}
Json ItemJson(const Bullets& b) {
    return Json{{"Col", b.Col}, {"Row", b.Row}, {"Cell", b.Cell}, {"X", b.X},
                {"Y", b.Y},     {"Speed", b.Speed}, {"Dir", b.Dir}};
}
Json ItemJson(const Monsters& m) { return EnemyJson(m); }
Json ItemJson(const MonstersKiller& m) { return EnemyJson(m); }

// Starting from Json::array() makes an empty list print as [], where a default Json would print
// null.
template <typename T>
Json ListJson(const ObjectList<T>& list) {
    Json a = Json::array();
    for (std::size_t i = 0; i < list.Count(); ++i) a.push_back(ItemJson(list[i]));
    return a;
}

// The order is left, top, right, bottom: edges 0, 0, 10 and 20 print as [0,0,10,20].
Json RectJson(const NDX_Rect& r) { return Json::array({r.Left, r.Top, r.Right, r.Bottom}); }

}  // namespace

// The frame number is the caller's and is just copied into the first key; nothing here counts
// frames.
void WriteStateLine(std::ostream& out, Game& g, int frame, bool withDraws) {
    Json j;
    j["frame"] = frame;
    j["IntroActive"] = g.IntroActive;
    j["MenuActive"] = g.MenuActive;
    j["ScoresActive"] = g.ScoresActive;
    j["LoadLevelActive"] = g.LoadLevelActive;
    j["OptionsActive"] = g.OptionsActive;
    j["HelpActive"] = g.HelpActive;
    j["OtherGamesActive"] = g.OtherGamesActive;
    j["QuitRequested"] = g.QuitRequested;
    j["BannerActive"] = g.BannerActive;
    j["GameActive"] = g.GameActive;
    j["Running"] = g.Running;
    j["Paused"] = g.Paused;
    j["MusicOn"] = g.MusicOn;
    j["MusicFrames"] = g.MusicFrames;
    j["InputLock"] = g.InputLock;
    j["InputLockCounter"] = g.InputLockCounter;
    j["Level"] = g.Level;
    j["Lives"] = g.Lives;
    j["Score"] = g.Score;
    j["GameWon"] = g.GameWon;
    j["GameOver"] = g.GameOver;
    j["LevelCleared"] = g.LevelCleared;
    j["LevelEndTimer"] = g.LevelEndTimer;
    j["LevelScrolling"] = g.LevelScrolling;
    j["DeathCycles"] = g.DeathCycles;
    j["IntroProgress"] = g.IntroProgress;
    j["IntroZoomDone"] = g.IntroZoomDone;
    j["IntroLeaving"] = g.IntroLeaving;
    j["BackgroundOffset"] = g.BackgroundOffset;
    j["MouseX"] = g.MouseX;
    j["MouseY"] = g.MouseY;
    j["HoveredItem"] = g.HoveredItem;
    j["LastHoveredItem"] = g.LastHoveredItem;
    j["BannerFrames"] = g.BannerFrames;
    j["BannerText"] = g.BannerText;
    j["BannerSoundPlayed"] = g.BannerSoundPlayed;
    j["ScorePlaced"] = g.ScorePlaced;
    j["NameEntryActive"] = g.NameEntryActive;
    j["InsertedRow"] = g.InsertedRow;
    j["PlayerName"] = g.PlayerName;
    j["NameLength"] = g.NameLength;
    j["ScoreTable"] = g.ScoreTable;
    j["PassList"] = g.PassList;
    j["FirstShownLevel"] = g.FirstShownLevel;
    j["LoadedShown"] = g.LoadedShown;
    j["NotOpenedShown"] = g.NotOpenedShown;
    j["NotOpenedLevel"] = g.NotOpenedLevel;
    j["LargeTextColumn"] = g.LargeTextColumn;
    j["LargeTextRow"] = g.LargeTextRow;
    j["SmallTextColumn"] = g.SmallTextColumn;
    j["SmallTextRow"] = g.SmallTextRow;
    j["OptionsButton"] = RectJson(g.OptionsButton);
    // Runs whose generators have drifted apart show it here, even while the other values still
    // agree.
    j["RandState"] = g.Rand.State();

    j["Playfield"] = ObjectJson(g.Playfield);
    j["Dragon"] = ObjectJson(g.Dragon);
    j["MonsterKind"] = ObjectJson(g.MonsterKind);
    j["KillerKind"] = ObjectJson(g.KillerKind);
    j["PowerItem"] = ObjectJson(g.PowerItem);
    j["WaterHead"] = ObjectJson(g.WaterHead);
    j["Bolt"] = ObjectJson(g.Bolt);
    j["Flame"] = ObjectJson(g.Flame);
    j["Catcher"] = ObjectJson(g.Catcher);
    j["BubbleKind"] = ObjectJson(g.BubbleKind);
    Json water = Json::array();
    for (const auto& s : g.WaterStream) water.push_back(Json{{"Col", s.Col}, {"Row", s.Row}, {"DirCode", s.DirCode}});
    j["WaterStream"] = water;

    j["MonsterList"] = ListJson(g.MonsterList);
    j["KillerList"] = ListJson(g.KillerList);
    j["BubbleList"] = ListJson(g.BubbleList);
    j["BonusList"] = ListJson(g.BonusList);
    j["BulletList"] = ListJson(g.BulletList);

    Json walls = Json::array();
    for (int row = 0; row < FieldRows; ++row) {
        // Each row becomes a string of FieldCols characters. TileTable holds the rows end to end,
        // so row 2, column 3 is at index 2 * FieldCols + 3. A Wall of exactly 1 turns the dot into
        // an X; other values leave the dot.
        std::string line(FieldCols, '.');
        for (int col = 0; col < FieldCols; ++col)
            if (g.TileTable[static_cast<std::size_t>(row * FieldCols + col)].Wall == 1) line[static_cast<std::size_t>(col)] = 'X';
        walls.push_back(line);
    }
    j["Walls"] = walls;
    // Both logs hold what has gathered since they were last cleared, which is one frame's worth
    // only if the caller clears them every frame.
    j["sounds"] = g.SoundDevice.PlayLog;
    j["music"] = g.Music.CommandLog;
    // Without withDraws the key is absent; with it, a back buffer that has no DrawLog still gives
    // an empty array. Each draw is nine values: the picture, then the source and the target
    // rectangle, both as left, top, right, bottom.
    if (withDraws) {
        Json draws = Json::array();
        if (g.BackBuffer().DrawLog)
            for (const auto& d : *g.BackBuffer().DrawLog)
                draws.push_back(Json::array({d.Picture, d.Source.Left, d.Source.Top, d.Source.Right, d.Source.Bottom,
                                             d.Target.Left, d.Target.Top, d.Target.Right, d.Target.Bottom}));
        j["draws"] = draws;
    }
    // An indent of -1 keeps the object on one line, and false leaves non-ASCII text as UTF-8. The
    // replace handler matters for texts such as ScoreTable, whose bytes can come from a file: the
    // default handler throws on invalid UTF-8, while this one writes U+FFFD instead. Different bad
    // bytes can therefore look the same in the output.
    out << j.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Belongs after WriteStateLine: run between a frame and its line, it would take that frame's
// entries out of the line. DrawLog is tested first because the back buffer may have none, and just
// its contents go.
void ClearFrameLogs(Game& g) {
    g.SoundDevice.PlayLog.clear();
    g.Music.CommandLog.clear();
    if (g.BackBuffer().DrawLog) g.BackBuffer().DrawLog->clear();
}

}  // namespace orvanta
