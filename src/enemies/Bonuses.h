/*
 * Drops bonuses into the field, then moves, draws and scores them.
 */
#pragma once

namespace orvanta {

struct Game;

void DropBonus(Game& game);
void UpdateBonuses(Game& game);

}  // namespace orvanta
