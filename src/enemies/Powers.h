#pragma once

namespace orvanta {

struct Game;

// The power item, the running power, then the bonuses.
void UpdatePowers(Game& game);

}  // namespace orvanta
