#pragma once
// One frame: one game step and one displayed frame, which each pass of the main loop
// (TForm1::LoopPass) runs once.

namespace orvanta {

struct Game;

void RunFrame(Game& game);

}  // namespace orvanta
