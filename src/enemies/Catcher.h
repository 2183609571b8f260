#pragma once

namespace orvanta {

struct Game;

void UpdateCatcher(Game& game);

}  // namespace orvanta
