#pragma once
// Monsters and monster killers: one pass serves both kinds.

namespace orvanta {

struct Game;

void SpawnMonster(Game& game);
void SpawnKiller(Game& game);
void UpdateMonsters(Game& game);
void UpdateKillers(Game& game);

}  // namespace orvanta
