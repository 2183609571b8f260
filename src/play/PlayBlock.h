#pragma once
// One frame of play: the playfield, the HUD and every pass of the game's things, in order.

namespace orvanta {

struct Game;

void PlayBlock(Game& game);

// The last steps of play, also run by a paused frame that sees Esc. Esc ends the game
// whatever the lock; the high-score screen then waits for the lock.
void EndPlayOnEsc(Game& game);

}  // namespace orvanta
