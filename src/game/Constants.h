#pragma once
// The fixed numbers of the game: grid, screen, timings. Every duration is a count of frames.

#include "kit/KeyCodes.h"

namespace orvanta {

inline constexpr int ScreenWidth = 800;
inline constexpr int ScreenHeight = 600;

inline constexpr int FieldCols = 20;
inline constexpr int FieldRows = 14;
inline constexpr int FieldCells = FieldCols * FieldRows;
inline constexpr int CellSize = 40;
inline constexpr int FieldLeft = 0;
inline constexpr int FieldTop = 40;

inline constexpr int LevelCount = 40;
inline constexpr int KillerLevelStep = 4;
// Levels 4, 8, ..., 40 are fought against monster killers.
constexpr bool IsKillerLevel(int level) {
    return level >= KillerLevelStep && level <= 10 * KillerLevelStep && level % KillerLevelStep == 0;
}

// A jump rises for CellSize x 1.25 frames, for the dragon and for the enemies alike.
inline constexpr int ClimbSteps = CellSize * 5 / 4;

inline constexpr int InputLockFrames = 20;
inline constexpr int MusicPeriod = 12000;
inline constexpr int MusicTrackCount = 1;

inline constexpr int CursorSize = 40;
inline constexpr int OtherIconWidth = 100;
inline constexpr int OtherIconHeight = 75;
inline constexpr int LargeGlyphWidth = 15;
inline constexpr int LargeGlyphHeight = 23;
inline constexpr int SmallGlyphWidth = 10;
inline constexpr int SmallGlyphHeight = 15;

}  // namespace orvanta
