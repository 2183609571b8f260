#pragma once
// How much of each kind of file the game takes. A file beyond its limit is refused whole, with
// one line naming it and the limit, and the game goes on as it does without that file: no
// file of any size may cost more than a sliver of memory or start-up time.

#include <cstddef>

namespace orvanta {

inline constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;

// A 4096 x 4096 picture of 24 bits is 48 MiB; headers and padding fit in the rest.
inline constexpr std::size_t MaxPictureFileBytes = 49 * MiB;
// Our longest sound is a few hundred KiB; a minute of CD-quality stereo is 10 MiB.
inline constexpr std::size_t MaxSoundFileBytes = 16 * MiB;
// The tune is a few KiB of MIDI events.
inline constexpr std::size_t MaxTuneFileBytes = 1 * MiB;
// An input script or recording: an hour of busy play records well under a MiB.
inline constexpr std::size_t MaxScriptFileBytes = 32 * MiB;
// Each event costs far more in memory than its line: the count is what limits a script of
// short lines. An hour of play with the pointer moving all the time records some 200,000.
inline constexpr std::size_t MaxScriptEvents = 1'000'000;
// The player's files and the help text: a few dozen short lines each.
inline constexpr std::size_t MaxScoreFileBytes = 64 * KiB;
inline constexpr std::size_t MaxLevelCodeFileBytes = 64 * KiB;
inline constexpr std::size_t MaxSettingsFileBytes = 64 * KiB;
inline constexpr std::size_t MaxHelpFileBytes = 1 * MiB;
// A table too large to use is still kept beside it; the browser's storage needs its bytes,
// and holds no more than a few MiB anyway.
inline constexpr std::size_t MaxKeptTableBytes = 16 * MiB;
// The web build's pre-drawn system-font texts.
inline constexpr std::size_t MaxBakedTextsFileBytes = 16 * MiB;
// A file of the site the hall serves, kept in memory: the game's code is a few MiB.
inline constexpr std::size_t MaxSiteFileBytes = 64 * MiB;

}  // namespace orvanta
