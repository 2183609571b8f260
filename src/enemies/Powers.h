#pragma once
// The power item and its powers: every while an item of a random power falls in a random
// column, and taken by the dragon it starts water, lightning or fire for a while.

namespace orvanta {

struct Game;

// The power an item gives, kept in PowerItem.SpriteRow (also the item's picture column).
enum PowerType : int { WaterPower = 0, LightningPower = 1, FirePower = 2 };

// The power item, the running power, then the bonuses.
void UpdatePowers(Game& game);

// How many parts of the running power burn in this cell (each water segment counts); 0 while
// no power runs.
int PowerHitsOn(const Game& game, int cell);

}  // namespace orvanta
