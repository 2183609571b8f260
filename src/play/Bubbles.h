#pragma once
// The dragon's bubbles: each flies sideways, trapping the free enemies in its cell, then
// floats up and bursts under the top wall.

namespace orvanta {

struct Game;

void UpdateBubbles(Game& game);

}  // namespace orvanta
