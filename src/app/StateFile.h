#pragma once
// The state file: one JSON object per frame, for tools that check what the game did.

#include <ostream>

namespace orvanta {

struct Game;

// Writes one line for frame (0: the state after start-up) from the game and its kit logs.
void WriteStateLine(std::ostream& out, Game& game, int frame, bool withDraws);

// Empties the kit's logs of sounds, music commands and draws, ready for the next frame.
void ClearFrameLogs(Game& game);

}  // namespace orvanta
