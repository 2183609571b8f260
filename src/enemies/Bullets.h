/*
 * Fires killers' bullets and moves them until they hit or leave.
 */
#pragma once

namespace orvanta {

struct Game;
struct MonstersKiller;

void FireBullet(Game& game, const MonstersKiller& killer);
void UpdateBullets(Game& game);

}  // namespace orvanta
