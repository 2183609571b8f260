#pragma once
// The levels a player has reached, and their file.

namespace orvanta {

struct Game;

// Reads data/pass.txt. A file that is missing, cannot be read or opens no level is reported,
// kept beside as pass.txt.damaged and replaced by the starting list, which opens level 1.
void LoadLevelCodes(Game& game);
void OpenNextLevel(Game& game);
bool IsLevelOpened(const Game& game, int level);

}  // namespace orvanta
