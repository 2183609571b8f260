#pragma once
// The killers' bullets: fired sideways from beside a killer, they fly straight until they
// leave the band between the walls or hit the dragon.

namespace orvanta {

struct Game;
struct MonstersKiller;

void FireBullet(Game& game, const MonstersKiller& killer);
void UpdateBullets(Game& game);

}  // namespace orvanta
