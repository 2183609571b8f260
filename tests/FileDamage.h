#pragma once
// Files of the game's folder damaged in every way the damaged-file tests try, and the run that
// visits every screen reading them.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Harness.h"

namespace orvanta::test {

enum class Damage {
    Missing,
    Empty,
    Truncated,
    RandomBytes,
    Folder,
    Unreadable,
    LyingHeader,
    // Pictures, sounds and the tune: what would block, cost memory or time, or is not decoded.
    FifoInPlace,
    DeviceInPlace,
    PaddedTo300MB,
    OneBitPixels,
    FourBitPixels,
    SixteenBitPixels,
    ThirtyTwoBitPixels,
    BitFields,
    Rle4,
    Jpeg,
    PaletteIndexOutOfRange,
    SoundAtOneHertz,
    TuneOfManyNotes,
    TuneOfNotesAtOnce,
};

const char* DamageName(Damage d);
void PrintTo(Damage d, std::ostream* out);

inline constexpr Damage AllDamages[] = {Damage::Missing,     Damage::Empty,  Damage::Truncated,
                                        Damage::RandomBytes, Damage::Folder, Damage::Unreadable};
// Pictures, sounds and the tune have headers that can lie about their size, and kinds and
// figures that the decoders cannot read or afford.
inline constexpr Damage PictureDamages[] = {
    Damage::Missing,
    Damage::Empty,
    Damage::Truncated,
    Damage::RandomBytes,
    Damage::Folder,
    Damage::Unreadable,
    Damage::LyingHeader,
    Damage::FifoInPlace,
    Damage::DeviceInPlace,
    Damage::PaddedTo300MB,
    Damage::OneBitPixels,
    Damage::FourBitPixels,
    Damage::SixteenBitPixels,
    Damage::ThirtyTwoBitPixels,
    Damage::BitFields,
    Damage::Rle4,
    Damage::Jpeg,
    Damage::PaletteIndexOutOfRange,
};
inline constexpr Damage SoundDamages[] = {
    Damage::Missing,           Damage::Empty,           Damage::Truncated,
    Damage::RandomBytes,       Damage::Folder,          Damage::Unreadable,
    Damage::LyingHeader,       Damage::FifoInPlace,     Damage::DeviceInPlace,
    Damage::PaddedTo300MB,     Damage::SoundAtOneHertz, Damage::TuneOfManyNotes,
    Damage::TuneOfNotesAtOnce,
};

// Damages done to one kind of file only; the others are left whole.
bool Touches(Damage d, const std::string& relative);
// The game cannot open these at all; the others it reads, whatever they hold.
bool CannotBeOpened(Damage d);
// The reason the game gives, on a line of its own, for a file it cannot open.
std::string ReasonGiven(Damage d);
// The reason a file so damaged is refused for, where it is the same for every kind of file.
const char* ReasonFor(Damage d);

// What is at a path: its bytes, "<folder>" or "<missing>".
std::string WhatIsAt(const std::filesystem::path& file);
// Damages the file and returns what must stay at its path whatever the game does.
std::string DamageFile(const DataDir& dir, const std::string& relative, Damage d);
// Read back after the run, whatever its permission bits.
std::string WhatIsLeftAt(const std::filesystem::path& file);

// Skip the intro, start a game, walk, jump and blow; end it with Esc; then the high scores,
// the help text and the load-level list, the screens that show what the data files hold.
inline constexpr int GameStart = FramesToMenu + 2;
inline constexpr int ScoresAfterPlay = GameStart + 250, BackToMenu = ScoresAfterPlay + 30;
inline constexpr int HelpShown = BackToMenu + 5, LoadLevelShown = HelpShown + 20, ScoresShown = LoadLevelShown + 25;
inline constexpr int LastFrame = ScoresShown + 20;

std::string PlayAndVisitEveryDataScreen();
void ExpectPlayedThrough(const std::vector<nlohmann::json>& frames);

// Every damaged file is not loaded and says so once, in one line naming it and its reason;
// a file left whole is not reported, and nothing else is written.
void ExpectRefusalsReported(const std::string& stderrText, const std::vector<std::string>& files, Damage d);

}  // namespace orvanta::test
