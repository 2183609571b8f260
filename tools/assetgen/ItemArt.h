#pragma once
// Items and effects: the ten bonuses, the three power items, the powers themselves and the
// killers' shot. Each draws into a 40 x 40 cell.

#include <vector>

#include "Canvas.h"

namespace assetgen {

using ItemArt = void (*)(const Painter& p);

std::vector<ItemArt> BonusArt();      // ten, from a handful of cherries to a treasure chest
std::vector<ItemArt> PowerItemArt();  // water, lightning, fire

void DrawWater(const Painter& p);
void DrawBolt(const Painter& p);             // flying right
void DrawFire(const Painter& p, int frame);  // frame 0 or 1
void DrawShot(const Painter& p);

}  // namespace assetgen
