#pragma once
// One pass of the main loop: one game step and one displayed frame.

#include <cstdint>

namespace orvanta {

struct Game;

void RunFrame(Game& game);

// One frame of play: the playfield, the HUD and every pass of the game's things, in order.
void PlayBlock(Game& game);

// The two orders of the input-lock step; each screen uses one.
void LockStepTestFirst(Game& game);
void LockStepCountFirst(Game& game);

// Esc on a side screen: back to the main menu with the lock set and its counter zeroed.
void ReturnToMenu(Game& game, std::uint8_t& screenFlag);

// Levels 4, 8, ..., 40 are fought against monster killers.
bool IsKillerLevel(int level);

}  // namespace orvanta
