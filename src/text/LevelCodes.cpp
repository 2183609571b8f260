/*
 * Reports each level as not opened; the other two functions do nothing.
 */
#include "text/LevelCodes.h"
#include "shell/Game.h"

namespace orvanta {

void OpenNextLevel(Game&) {}
bool IsLevelOpened(const Game&, int) { return false; }
void LoadLevelFrame(Game&) {}

}  // namespace orvanta
