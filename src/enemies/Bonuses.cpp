#include "enemies/Bonuses.h"
#include "shell/Game.h"

namespace orvanta {

void DropBonus(Game&) {}
void UpdateBonuses(Game&) {}

}  // namespace orvanta
