#pragma once
// One pass of the main loop: one game step and one displayed frame.

namespace orvanta {

struct Game;

void RunFrame(Game& game);

}  // namespace orvanta
