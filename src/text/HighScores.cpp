#include "text/HighScores.h"
#include "shell/Game.h"

namespace orvanta {

bool LoadScoreTable(Game&) { return true; }
void SaveScoreTable(Game&) {}
void ScoresFrame(Game&) {}
void NameEntryKeyPress(Game&, char) {}

}  // namespace orvanta
