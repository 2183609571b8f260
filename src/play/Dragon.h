#pragma once
// The dragon's pass of the play block, with the level's end and the game's end, which the
// same pass decides.

namespace orvanta {

struct Game;

// Moves the dragon by the held keys (walk, steer, jump, fall, wrap round, blow a bubble), draws
// it and plays its death, whose third round takes a life and starts the level again. Then the
// level's end: once a kind of enemy is all gone, a cleared level counts down and opens the
// next one, and after the last the game is won (the banner takes over). Then the game's end:
// with no life left the game is over (the banner again).
void UpdateDragon(Game& game);

}  // namespace orvanta
