#pragma once
// One frame of each running power, with its set-up in its first frame.

namespace orvanta {

struct Game;

void RunWater(Game& game);
void RunLightning(Game& game);
void RunFire(Game& game);

// A power stops at once; the next item taken sets its effect up afresh.
void EndPower(Game& game);

}  // namespace orvanta
