#pragma once

namespace orvanta {

struct Game;

void UpdateBubbles(Game& game);

}  // namespace orvanta
