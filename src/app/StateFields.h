/*
 * Lists the fields of the game and its records by handing a visitor one name and one value at a
 * time. There is one ForEachField overload per type, picked by the argument, and the order of the
 * calls is the order the visitor sees. The lists do not descend: a record or list inside Game is
 * passed whole, and the visitor opens it, for instance by calling ForEachField again on a record.
 * WallRows reduces a tile table to characters first. UnwrittenFields holds the exceptions, each
 * with its reason.
 */
#pragma once
// The fields of the game and of its records that the state file writes: one list per record,
// in the order written, each field under its own name (a few under the name the state file has
// always given them). The state file writes them and the soak checks them. Every field of Game
// and of the records in Records.h is either named in these lists or in UnwrittenFields with the
// reason; tests/state-fields/check-state-fields.py holds the declarations to that.

#include <array>
#include <cstddef>
#include <string_view>

#include "game/Game.h"

namespace orvanta {

// The visitor is called with values of several types, so it must be generic, such as a lambda
// taking auto. It is called many times and so never forwarded; one passed as an lvalue keeps its
// state from call to call. The record is const, so fields can be read here but not changed.
template <typename Visit>
void ForEachField(const object& o, Visit&& visit) {
    visit("X", o.X);
    visit("Y", o.Y);
    visit("StepX", o.StepX);
    visit("StepY", o.StepY);
    visit("Col", o.Col);
    visit("Row", o.Row);
    visit("Pick", o.Pick);
    visit("Width", o.Width);
    visit("Height", o.Height);
    visit("Count", o.Count);
    // The string is the key and the member is the value, and nothing ties the two together at
    // compile time. After renaming a member, keep the string if the key must stay the same.
    visit("Cell", o.Cell);
    visit("DirCode", o.DirCode);
    visit("Timer", o.Timer);
    visit("PresenceTimer", o.PresenceTimer);
    visit("PowerTimer", o.PowerTimer);
    visit("SpriteRow", o.SpriteRow);
    visit("FireCount", o.FireCount);
    visit("Frame", o.Frame);
    visit("FrameCount", o.FrameCount);
    visit("DistX", o.DistX);
    visit("DistY", o.DistY);
    visit("RatioX", o.RatioX);
    visit("RatioY", o.RatioY);
    visit("Speed", o.Speed);
    visit("AnimTimer", o.AnimTimer);
    visit("ClimbTimer", o.ClimbTimer);
    visit("Present", o.Present);
    visit("Moving", o.Moving);
    visit("Active", o.Active);
    visit("Airborne", o.Airborne);
    visit("SideJump", o.SideJump);
    visit("SetUp", o.SetUp);
    visit("Dying", o.Dying);
    visit("Dir", o.Dir);
    visit("VertDir", o.VertDir);
    visit("Facing", o.Facing);
}

// Apart from FireRoll, this list has the same names in the same order as the one for
// MonstersKiller. A field added to both records needs a line in both lists.
template <typename Visit>
void ForEachField(const Monsters& m, Visit&& visit) {
    visit("Col", m.Col);
    visit("Row", m.Row);
    visit("Cell", m.Cell);
    visit("WalkTimer", m.WalkTimer);
    visit("ClimbTimer", m.ClimbTimer);
    visit("Choice", m.Choice);
    visit("Frame", m.Frame);
    visit("X", m.X);
    visit("Y", m.Y);
    visit("Speed", m.Speed);
    visit("Moving", m.Moving);
    visit("Trapped", m.Trapped);
    visit("Dead", m.Dead);
    visit("FlightStarted", m.FlightStarted);
    visit("Airborne", m.Airborne);
    visit("Dir", m.Dir);
    visit("Facing", m.Facing);
}

// FireRoll stands between Choice and Frame, not at the end, so code that goes by position cannot
// share one layout with Monsters.
template <typename Visit>
void ForEachField(const MonstersKiller& m, Visit&& visit) {
    visit("Col", m.Col);
    visit("Row", m.Row);
    visit("Cell", m.Cell);
    visit("WalkTimer", m.WalkTimer);
    visit("ClimbTimer", m.ClimbTimer);
    visit("Choice", m.Choice);
    visit("FireRoll", m.FireRoll);
    visit("Frame", m.Frame);
    visit("X", m.X);
    visit("Y", m.Y);
    visit("Speed", m.Speed);
    visit("Moving", m.Moving);
    visit("Trapped", m.Trapped);
    visit("Dead", m.Dead);
    visit("FlightStarted", m.FlightStarted);
    visit("Airborne", m.Airborne);
    visit("Dir", m.Dir);
    visit("Facing", m.Facing);
}

// No Col, Row or Cell here, unlike the bonuses and bullets: a visitor cannot count on a cell for
// every record. Dir is passed as well as DirX and DirY.
template <typename Visit>
void ForEachField(const Bubbles& b, Visit&& visit) {
    visit("X", b.X);
    visit("Y", b.Y);
    visit("DirX", b.DirX);
    visit("DirY", b.DirY);
    visit("FlightTimer", b.FlightTimer);
    visit("Speed", b.Speed);
    visit("Dir", b.Dir);
}

// KindChosen is passed along with Kind, so a reader of the output can tell whether the kind was
// chosen yet instead of relying on Kind alone.
template <typename Visit>
void ForEachField(const Bonuses& b, Visit&& visit) {
    visit("Col", b.Col);
    visit("Row", b.Row);
    visit("Cell", b.Cell);
    visit("Kind", b.Kind);
    visit("X", b.X);
    visit("Y", b.Y);
    visit("Speed", b.Speed);
    visit("Alive", b.Alive);
    visit("KindChosen", b.KindChosen);
}

// Has no flag such as Alive or Dead, so the output shows a bullet by its presence in the list that
// holds it.
template <typename Visit>
void ForEachField(const Bullets& b, Visit&& visit) {
    visit("Col", b.Col);
    visit("Row", b.Row);
    visit("Cell", b.Cell);
    visit("X", b.X);
    visit("Y", b.Y);
    visit("Speed", b.Speed);
    visit("Dir", b.Dir);
}

// Gives a place by Col and Row alone; there is no X or Y to compare.
template <typename Visit>
void ForEachField(const WaterSegment& s, Visit&& visit) {
    visit("Col", s.Col);
    visit("Row", s.Row);
    visit("DirCode", s.DirCode);
}

// A tile table as the state file shows it: a row of 'X' (wall) or '.' (free) per field row.
using WallRow = std::array<char, FieldCols>;
// Inline because it is an ordinary function in a header: without it, two source files including
// this one would each define it and the link would fail.
inline std::array<WallRow, FieldRows> WallRows(const TileTableType& table) {
    std::array<WallRow, FieldRows> rows{};
    // The table runs row by row: with 20 columns, index 45 would be row 45 / 20 = 2, column 45 %
    // 20 = 5. It must hold no more than FieldRows * FieldCols tiles, or the write leaves the
    // array; cells a shorter table did not reach would stay NUL characters. Any Wall value other
    // than 1 shows as '.'.
    for (std::size_t i = 0; i < table.size(); ++i) rows[i / FieldCols][i % FieldCols] = table[i].Wall == 1 ? 'X' : '.';
    return rows;
}

// The game's fields; the kit's logs of the frame come after the playfield, and fields added to
// the state file since its first keys come last, so every older key keeps its place.
template <typename Visit>
void ForEachField(const Game& g, Visit&& visit) {
    // The calls from here down fix the place of each key, so moving one changes the output even
    // when the game's values are the same.
    visit("IntroActive", g.IntroActive);
    visit("MenuActive", g.MenuActive);
    visit("ScoresActive", g.ScoresActive);
    visit("LoadLevelActive", g.LoadLevelActive);
    visit("OptionsActive", g.OptionsActive);
    visit("HelpActive", g.HelpActive);
    visit("OtherGamesActive", g.OtherGamesActive);
    visit("QuitRequested", g.QuitRequested);
    visit("BannerActive", g.BannerActive);
    visit("GameActive", g.GameActive);
    visit("Running", g.Running);
    visit("Paused", g.Paused);
    visit("MusicOn", g.MusicOn);
    visit("MusicFrames", g.MusicFrames);
    visit("InputLock", g.InputLock);
    visit("InputLockCounter", g.InputLockCounter);
    visit("Level", g.Level);
    visit("Lives", g.Lives);
    visit("Score", g.Score);
    visit("GameWon", g.GameWon);
    visit("GameOver", g.GameOver);
    visit("LevelCleared", g.LevelCleared);
    visit("LevelEndTimer", g.LevelEndTimer);
    visit("LevelScrolling", g.LevelScrolling);
    visit("DeathCycles", g.DeathCycles);
    visit("IntroProgress", g.IntroProgress);
    visit("IntroZoomDone", g.IntroZoomDone);
    visit("IntroLeaving", g.IntroLeaving);
    visit("BackgroundOffset", g.BackgroundOffset);
    visit("MouseX", g.MouseX);
    visit("MouseY", g.MouseY);
    visit("HoveredItem", g.HoveredItem);
    visit("LastHoveredItem", g.LastHoveredItem);
    visit("BannerFrames", g.BannerFrames);
    visit("BannerText", g.BannerText);
    visit("BannerSoundPlayed", g.BannerSoundPlayed);
    visit("ScorePlaced", g.ScorePlaced);
    visit("NameEntryActive", g.NameEntryActive);
    visit("InsertedRow", g.InsertedRow);
    visit("PlayerName", g.PlayerName);
    visit("NameLength", g.NameLength);
    visit("ScoreTable", g.ScoreTable);
    visit("PassList", g.PassList);
    visit("FirstShownLevel", g.FirstShownLevel);
    visit("LoadedShown", g.LoadedShown);
    visit("NotOpenedShown", g.NotOpenedShown);
    visit("NotOpenedLevel", g.NotOpenedLevel);
    visit("LargeTextColumn", g.LargeTextColumn);
    visit("LargeTextRow", g.LargeTextRow);
    visit("SmallTextColumn", g.SmallTextColumn);
    visit("SmallTextRow", g.SmallTextRow);
    visit("OptionsButton", g.OptionsButton);
    // The key has no member of its own name: it is the generator's state, taken through State().
    // With it in the output, two games that look alike but would draw different random numbers can
    // be told apart.
    visit("RandState", g.Rand.State());
    visit("Playfield", g.Playfield);
    // From here on many values are records or lists of them, handed over as they stand. A visitor
    // that handles plain numbers and flags alone is not enough for this overload.
    visit("Dragon", g.Dragon);
    visit("MonsterKind", g.MonsterKind);
    visit("KillerKind", g.KillerKind);
    visit("PowerItem", g.PowerItem);
    visit("WaterHead", g.WaterHead);
    visit("Bolt", g.Bolt);
    visit("Flame", g.Flame);
    visit("Catcher", g.Catcher);
    visit("BubbleKind", g.BubbleKind);
    visit("WaterStream", g.WaterStream);
    visit("MonsterList", g.MonsterList);
    visit("KillerList", g.KillerList);
    visit("BubbleList", g.BubbleList);
    visit("BonusList", g.BonusList);
    visit("BulletList", g.BulletList);
    // WallRows returns a temporary that is gone once the call is over, so a visitor must use or
    // copy it at once and not keep a reference. The same holds for NextWalls below.
    visit("Walls", WallRows(g.TileTable));
    // The lower-case keys stand for logs inside the devices, not for members of Game with those
    // names.
    visit("sounds", g.SoundDevice.PlayLog);
    visit("music", g.Music.CommandLog);
    // Only when asked for (--draws).
    visit("draws", g.Display.BackBuffer.DrawLog);

    visit("PauseKeysHeld", g.PauseKeysHeld);
    visit("PauseRequested", g.PauseRequested);
    visit("PointerMovedInPause", g.PointerMovedInPause);
    visit("PausedPointerX", g.PausedPointerX);
    visit("PausedPointerY", g.PausedPointerY);
    visit("ListPosition", g.ListPosition);
    visit("HallLine", g.HallLine);
    // Shown the same way as Walls, so the two tables can be compared character by character. A new
    // field of Game goes after this one.
    visit("NextWalls", WallRows(g.NextTileTable));
}

// The fields no list above names, and why the state file leaves them out.
struct UnwrittenField {
    // The views point at string literals, which last for the whole run, so entries can be copied
    // freely.
    std::string_view Record, Field, Why;
};
// Entries exist for Game and Tile alone, so a new field in one of the other records belongs in
// that record's list, or needs the first entry for its record here. Being inline, the table is one
// object shared by the source files that include it.
inline constexpr UnwrittenField UnwrittenFields[] = {
    {"Game", "Window", "the run's window, none when headless"},
    {"Game", "Input", "the devices' state, which the input script gives"},
    {"Game", "Pictures", "loaded once at start-up from the data folder"},
    {"Game", "Sounds", "loaded once at start-up from the data folder"},
    {"Game", "GreyKey", "the colour key the display's format gives at start-up"},
    {"Game", "CalendarTime", "the surroundings: the recording's clock lines give it"},
    {"Game", "ShowFileError", "the surroundings: how a file error is shown"},
    {"Game", "Files", "where the files are, not what they hold"},
    {"Game", "HelpLines", "data/help.dat as read at start-up, never changed"},
    {"Game", "OtherGamesTexts", "constant texts"},
    {"Game", "ScoreFileLines", "data/scores.sco's scrambled lines; ScoreTable is what they say"},
    {"Tile", "X", "fixed by the cell's place"},
    {"Tile", "Y", "fixed by the cell's place"},
};

}  // namespace orvanta
