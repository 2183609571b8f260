#pragma once
// The one table of key codes: DirectInput scan codes, the numbering of the game's key states,
// of input scripts ("key 57 down") and of the state file. The keys the game reads, which the
// kit's pad and touch keys also press.

namespace orvanta {

inline constexpr int KeyEsc = 1;
inline constexpr int KeyP = 25;
inline constexpr int KeyEnter = 28;
inline constexpr int KeySpace = 57;
inline constexpr int KeyPause = 197;
inline constexpr int KeyUp = 200;
inline constexpr int KeyLeft = 203;
inline constexpr int KeyRight = 205;

}  // namespace orvanta
