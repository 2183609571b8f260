#pragma once
// How every enemy, bullet and the catcher kills the dragon; the dragon plays out the rest.

#include "game/Game.h"

namespace orvanta {

inline void KillDragon(Game& g) {
    g.Dragon.Dying = 1;
    g.Dragon.Frame = 0;
    g.Sounds.Death.PlaySample();
}

}  // namespace orvanta
