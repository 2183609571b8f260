#pragma once
// The high-score table, its scrambled file and the name entry.

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Game;

// The plain entries of a score file's bytes, one per line, as LoadScoreTable reads them.
std::vector<std::string> ScoreEntriesOf(std::string_view fileBytes);
// Reads data/scores.sco; false when the file cannot be opened.
bool LoadScoreTable(Game& game);
void SaveScoreTable(Game& game);
void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
