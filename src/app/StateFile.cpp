/*
 * Writes a game's state as one line of JSON. WriteStateLine fixes the order of the fields and
 * sends them through JsonLine, which appends to a text and places the commas; the small writers
 * above it handle records, lists, walls and draws. The finished text goes to the stream in one
 * piece. The sound, music and draw logs are only read while writing, so ClearFrameLogs has to run
 * between two lines if each is to show just its own frame.
 */
#include "app/StateFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"

namespace orvanta {

namespace {

// Writes one JSON line straight into a text, in the bytes nlohmann::json's dump() gives (no
// spaces, numbers as it prints them, invalid UTF-8 replaced), without building a document
// first: that cost more than the rest of a headless frame.
class JsonLine {
public:
    // Only a reference is kept, so the text must outlive this object. Make a new one for each
    // line, because the comma flags must start fresh.
    explicit JsonLine(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The key of the next value in the object being written.
    void Key(std::string_view key) {
        // The key is copied without escaping, so it must hold no quotes, backslashes or control
        // characters; the callers here pass plain literals.
        Separate();
        out_ += '"';
        out_ += key;
        out_ += "\":";
        afterKey_ = true;
    }

    template <std::integral T>
    requires(!std::same_as<T, bool>)  // flags go out as 0 or 1, never as true or false
        void Value(T v) {
        // Called before the digits go in, as it may have to add the comma that parts this value
        // from the one before.
        Separate();
        // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the buffer
        // suffices and the error code needs no look.
        char digits[24];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    }
    void Value(double v) {
        Separate();
        // JSON has no way to write infinity or NaN, and the library's dump() puts null for them as
        // well.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char digits[64];
        // The library's own routine keeps the bytes equal to dump(): a double 1 comes out as 1.0,
        // where std::to_chars would give 1. It returns the end of the digits and adds no
        // terminating zero.
        out_.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, v));
    }
    void Value(std::string_view text) {
        Separate();
        // Plain printable ASCII is written as it stands; anything else the library escapes.
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // One such byte is enough to hand the whole text to the library. Nothing but a
            // possible comma has been written by then, so no half text is left behind.
            if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
                // dump() brings its own quotes, so none are added on this path. The replace
                // handler puts a substitute for invalid UTF-8 where the default would throw.
                out_ +=
                    nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
            }
        }
        out_ += '"';
        out_ += text;
        out_ += '"';
    }
    void Value(const std::string& text) { Value(std::string_view(text)); }
    void Value(Direction d) { Value(DirectionName(d)); }
    void Value(const std::vector<std::string>& texts) {
        // The brackets and each text call Separate themselves, so an empty vector gives [] and
        // commas stand only between items.
        BeginArray();
        for (const auto& t : texts) Value(t);
        EndArray();
    }

    template <typename T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

private:
    // The bracket is itself an item of what surrounds it, so Separate runs first. Only then is
    // first_ set, for the first item inside.
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        first_ = true;
    }
    // What was just closed counts as an item of the surrounding object or array, so first_ becomes
    // false. That is why one flag will do without a stack: in [[1],[2]] the first inner ] leaves
    // it false, and the next [ gets its comma.
    void Close(char bracket) {
        out_ += bracket;
        first_ = false;
    }
    // A comma before every item but the first of its object or array; none after a key.
    void Separate() {
        // For {"a":1,"b":2}: the key a finds first_ set and gets no comma, 1 uses up afterKey_,
        // and the key b finds both flags false and gets one.
        if (afterKey_)
            afterKey_ = false;
        else if (!first_)
            out_ += ',';
        first_ = false;
    }

    std::string& out_;
    bool first_ = true, afterKey_ = false;
};

// Needed because the integer overload of Value refuses bool. A bare bool would convert to double
// instead and be written as 1.0 or 0.0.
int Bit(bool b) { return b ? 1 : 0; }

// Fields appear in the order of these calls, so moving one changes the bytes of the line even when
// the values stay the same.
void WriteObject(JsonLine& j, const object& o) {
    j.BeginObject();
    j.Field("X", o.X);
    j.Field("Y", o.Y);
    j.Field("StepX", o.StepX);
    j.Field("StepY", o.StepY);
    j.Field("Col", o.Col);
    j.Field("Row", o.Row);
    j.Field("Pick", o.Pick);
    j.Field("Width", o.Width);
    j.Field("Height", o.Height);
    j.Field("Count", o.Count);
    j.Field("Cell", o.Cell);
    j.Field("DirCode", o.DirCode);
    j.Field("Timer", o.Timer);
    j.Field("PresenceTimer", o.PresenceTimer);
    j.Field("PowerTimer", o.PowerTimer);
    j.Field("SpriteRow", o.SpriteRow);
    j.Field("FireCount", o.FireCount);
    j.Field("Frame", o.Frame);
    j.Field("FrameCount", o.FrameCount);
    j.Field("DistX", o.DistX);
    j.Field("DistY", o.DistY);
    j.Field("RatioX", o.RatioX);
    j.Field("RatioY", o.RatioY);
    j.Field("Speed", o.Speed);
    j.Field("AnimTimer", o.AnimTimer);
    j.Field("ClimbTimer", o.ClimbTimer);
    j.Field("Present", o.Present);
    j.Field("Moving", o.Moving);
    j.Field("Active", o.Active);
    j.Field("Airborne", o.Airborne);
    j.Field("SideJump", o.SideJump);
    j.Field("SetUp", o.SetUp);
    j.Field("Dying", o.Dying);
    j.Field("Dir", o.Dir);
    j.Field("VertDir", o.VertDir);
    j.Field("Facing", o.Facing);
    j.EndObject();
}

template <typename Enemy>
void WriteEnemy(JsonLine& j, const Enemy& m) {
    j.BeginObject();
    j.Field("Col", m.Col);
    j.Field("Row", m.Row);
    j.Field("Cell", m.Cell);
    j.Field("WalkTimer", m.WalkTimer);
    j.Field("ClimbTimer", m.ClimbTimer);
    j.Field("Choice", m.Choice);
    // Decided at compile time: an enemy type without FireRoll simply has no such field in its
    // output. This lets one template serve both enemy types.
    if constexpr (requires { m.FireRoll; }) j.Field("FireRoll", m.FireRoll);
    j.Field("Frame", m.Frame);
    j.Field("X", m.X);
    j.Field("Y", m.Y);
    j.Field("Speed", m.Speed);
    j.Field("Moving", Bit(m.Moving));
    j.Field("Trapped", Bit(m.Trapped));
    j.Field("Dead", Bit(m.Dead));
    j.Field("FlightStarted", Bit(m.FlightStarted));
    j.Field("Airborne", Bit(m.Airborne));
    j.Field("Dir", m.Dir);
    j.Field("Facing", m.Facing);
    j.EndObject();
}

// These overloads share one name so that WriteList can pick the right one from the list's element
// type. A new kind of list needs its own overload here.
void WriteItem(JsonLine& j, const Monsters& m) { WriteEnemy(j, m); }
void WriteItem(JsonLine& j, const MonstersKiller& m) { WriteEnemy(j, m); }
void WriteItem(JsonLine& j, const Bubbles& b) {
    j.BeginObject();
    j.Field("X", b.X);
    j.Field("Y", b.Y);
    j.Field("DirX", b.DirX);
    j.Field("DirY", b.DirY);
    j.Field("FlightTimer", b.FlightTimer);
    j.Field("Speed", b.Speed);
    j.Field("Dir", b.Dir);
    j.EndObject();
}
void WriteItem(JsonLine& j, const Bonuses& b) {
    j.BeginObject();
    j.Field("Col", b.Col);
    j.Field("Row", b.Row);
    j.Field("Cell", b.Cell);
    j.Field("Kind", b.Kind);
    j.Field("X", b.X);
    j.Field("Y", b.Y);
    j.Field("Speed", b.Speed);
    j.Field("Alive", Bit(b.Alive));
    j.Field("KindChosen", Bit(b.KindChosen));
    j.EndObject();
}
void WriteItem(JsonLine& j, const Bullets& b) {
    j.BeginObject();
    j.Field("Col", b.Col);
    j.Field("Row", b.Row);
    j.Field("Cell", b.Cell);
    j.Field("X", b.X);
    j.Field("Y", b.Y);
    j.Field("Speed", b.Speed);
    j.Field("Dir", b.Dir);
    j.EndObject();
}

template <typename T>
void WriteList(JsonLine& j, std::string_view key, const ObjectList<T>& list) {
    // The key is written even for an empty list, which gives []. Items keep the order of the list,
    // so their positions can be compared between lines.
    j.Key(key);
    j.BeginArray();
    for (std::size_t i = 0; i < list.Count(); ++i) WriteItem(j, list[i]);
    j.EndArray();
}

// Writes a bare array in the order left, top, right, bottom. The caller has to write the key
// first.
void WriteRect(JsonLine& j, const NDX_Rect& r) {
    j.BeginArray();
    j.Value(r.Left);
    j.Value(r.Top);
    j.Value(r.Right);
    j.Value(r.Bottom);
    j.EndArray();
}

void WriteWalls(JsonLine& j, const Game& g) {
    j.BeginArray();
    // One string is reused for all rows. Each of its cells is set again for every row, so nothing
    // of the row above remains.
    std::string line(FieldCols, '.');
    for (int row = 0; row < FieldRows; ++row) {
        // The table is stored row by row: column 3 of row 2 is at 2 * FieldCols + 3. Only a Wall
        // of exactly 1 shows as X.
        for (int col = 0; col < FieldCols; ++col)
            line[static_cast<std::size_t>(col)] =
                g.TileTable[static_cast<std::size_t>(row * FieldCols + col)].Wall == 1 ? 'X' : '.';
        j.Value(line);
    }
    j.EndArray();
}

void WriteDraws(JsonLine& j, const std::vector<NDX_DrawRecord>* log) {
    j.BeginArray();
    // A null log means no draws were recorded and gives an empty array, not an error.
    if (log)
        for (const auto& d : *log) {
            j.BeginArray();
            j.Value(d.Picture);
            // The sides go straight into the draw's own array, not into nested ones: a draw has
            // nine entries, the picture, four for the source and four for the target.
            for (const NDX_Rect& r : {d.Source, d.Target}) {
                j.Value(r.Left);
                j.Value(r.Top);
                j.Value(r.Right);
                j.Value(r.Bottom);
            }
            j.EndArray();
        }
    j.EndArray();
}

}  // namespace

void WriteStateLine(std::ostream& out, Game& g, int frame, bool withDraws) {
    // Kept from line to line, so a line allocates nothing once the longest has been written.
    static thread_local std::string text;
    // Clearing drops the last line's characters but keeps the memory. The text is one per thread,
    // so two threads writing lines do not mix them.
    text.clear();
    JsonLine j(text);
    j.BeginObject();
    j.Field("frame", frame);
    j.Field("IntroActive", g.IntroActive);
    j.Field("MenuActive", g.MenuActive);
    j.Field("ScoresActive", g.ScoresActive);
    j.Field("LoadLevelActive", g.LoadLevelActive);
    j.Field("OptionsActive", g.OptionsActive);
    j.Field("HelpActive", g.HelpActive);
    j.Field("OtherGamesActive", g.OtherGamesActive);
    j.Field("QuitRequested", g.QuitRequested);
    j.Field("BannerActive", g.BannerActive);
    j.Field("GameActive", g.GameActive);
    j.Field("Running", g.Running);
    j.Field("Paused", g.Paused);
    j.Field("MusicOn", g.MusicOn);
    j.Field("MusicFrames", g.MusicFrames);
    j.Field("InputLock", g.InputLock);
    j.Field("InputLockCounter", g.InputLockCounter);
    j.Field("Level", g.Level);
    j.Field("Lives", g.Lives);
    j.Field("Score", g.Score);
    j.Field("GameWon", g.GameWon);
    j.Field("GameOver", g.GameOver);
    j.Field("LevelCleared", g.LevelCleared);
    j.Field("LevelEndTimer", g.LevelEndTimer);
    j.Field("LevelScrolling", g.LevelScrolling);
    j.Field("DeathCycles", g.DeathCycles);
    j.Field("IntroProgress", g.IntroProgress);
    j.Field("IntroZoomDone", g.IntroZoomDone);
    j.Field("IntroLeaving", g.IntroLeaving);
    j.Field("BackgroundOffset", g.BackgroundOffset);
    j.Field("MouseX", g.MouseX);
    j.Field("MouseY", g.MouseY);
    j.Field("HoveredItem", g.HoveredItem);
    j.Field("LastHoveredItem", g.LastHoveredItem);
    j.Field("BannerFrames", g.BannerFrames);
    j.Field("BannerText", g.BannerText);
    j.Field("BannerSoundPlayed", g.BannerSoundPlayed);
    j.Field("ScorePlaced", g.ScorePlaced);
    j.Field("NameEntryActive", g.NameEntryActive);
    j.Field("InsertedRow", g.InsertedRow);
    j.Field("PlayerName", g.PlayerName);
    j.Field("NameLength", g.NameLength);
    j.Field("ScoreTable", g.ScoreTable);
    j.Field("PassList", g.PassList);
    j.Field("FirstShownLevel", g.FirstShownLevel);
    j.Field("LoadedShown", g.LoadedShown);
    j.Field("NotOpenedShown", g.NotOpenedShown);
    j.Field("NotOpenedLevel", g.NotOpenedLevel);
    j.Field("LargeTextColumn", g.LargeTextColumn);
    j.Field("LargeTextRow", g.LargeTextRow);
    j.Field("SmallTextColumn", g.SmallTextColumn);
    j.Field("SmallTextRow", g.SmallTextRow);
    // A rectangle has no Value overload, so its key is written by hand and WriteRect supplies the
    // value.
    j.Key("OptionsButton");
    WriteRect(j, g.OptionsButton);
    j.Field("RandState", g.Rand.State());

    // The table holds pointers, so the records are not copied. Its order is the order in the
    // output.
    const std::pair<std::string_view, const object*> records[] = {{"Playfield", &g.Playfield},
                                                                  {"Dragon", &g.Dragon},
                                                                  {"MonsterKind", &g.MonsterKind},
                                                                  {"KillerKind", &g.KillerKind},
                                                                  {"PowerItem", &g.PowerItem},
                                                                  {"WaterHead", &g.WaterHead},
                                                                  {"Bolt", &g.Bolt},
                                                                  {"Flame", &g.Flame},
                                                                  {"Catcher", &g.Catcher},
                                                                  {"BubbleKind", &g.BubbleKind}};
    for (const auto& [key, record] : records) {
        j.Key(key);
        WriteObject(j, *record);
    }
    j.Key("WaterStream");
    j.BeginArray();
    // Each part of the stream gets a small object with just three fields, not the full record
    // WriteObject would write.
    for (const auto& s : g.WaterStream) {
        j.BeginObject();
        j.Field("Col", s.Col);
        j.Field("Row", s.Row);
        j.Field("DirCode", s.DirCode);
        j.EndObject();
    }
    j.EndArray();

    WriteList(j, "MonsterList", g.MonsterList);
    WriteList(j, "KillerList", g.KillerList);
    WriteList(j, "BubbleList", g.BubbleList);
    WriteList(j, "BonusList", g.BonusList);
    WriteList(j, "BulletList", g.BulletList);

    j.Key("Walls");
    WriteWalls(j, g);
    // Both logs hold what has gathered since they were last emptied, which need not be a single
    // frame.
    j.Field("sounds", g.SoundDevice.PlayLog);
    j.Field("music", g.Music.CommandLog);
    // Without withDraws the key is left out altogether, which differs from an empty array: that
    // means draws were asked for but none were logged.
    if (withDraws) {
        j.Key("draws");
        WriteDraws(j, g.BackBuffer().DrawLog);
    }
    j.EndObject();
    // Added to the text before the write, so a line and its end reach the stream together.
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Call this after WriteStateLine, not before it, or the frame's sounds, music commands and draws
// are lost from the line.
void ClearFrameLogs(Game& g) {
    g.SoundDevice.PlayLog.clear();
    g.Music.CommandLog.clear();
    // The draw log is optional and may be null, unlike the other two, so it is checked first.
    if (g.BackBuffer().DrawLog) g.BackBuffer().DrawLog->clear();
}

}  // namespace orvanta
