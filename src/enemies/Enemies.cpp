#include "enemies/Enemies.h"
#include "shell/Game.h"

namespace orvanta {

void SpawnMonster(Game&) {}
void SpawnKiller(Game&) {}
void UpdateMonsters(Game&) {}
void UpdateKillers(Game&) {}

}  // namespace orvanta
