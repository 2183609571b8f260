#pragma once

namespace orvanta {

struct Game;

void UpdateDragon(Game& game);

}  // namespace orvanta
