#pragma once
// The input lock: after a screen changes or a key is taken, keys are ignored for a number of
// frames, counted by one of two steps.

#include <cstdint>

namespace orvanta {

struct Game;

// The two orders of the lock's step; each screen uses one.
void LockStepTestFirst(Game& game);
void LockStepCountFirst(Game& game);

// Esc on a side screen: back to the main menu with the lock set and its counter zeroed.
void ReturnToMenu(Game& game, std::uint8_t& screenFlag);

}  // namespace orvanta
