#pragma once
// The levels a player has reached, their file, and the load-level screen.

namespace orvanta {

struct Game;

void OpenNextLevel(Game& game);
bool IsLevelOpened(const Game& game, int level);
void LoadLevelFrame(Game& game);

}  // namespace orvanta
