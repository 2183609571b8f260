#pragma once

namespace orvanta {

struct Game;

void DrawHud(Game& game);

}  // namespace orvanta
