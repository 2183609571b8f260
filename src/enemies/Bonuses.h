#pragma once
// Bonuses: one drops from the top, in a random column, for every burst enemy that has flown
// off the field; it falls to the ground, takes its kind at random and scores when the dragon
// reaches its cell.

namespace orvanta {

struct Game;

void DropBonus(Game& game);
void UpdateBonuses(Game& game);

}  // namespace orvanta
