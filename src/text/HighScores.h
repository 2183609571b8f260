#pragma once
// The high-score table, its scrambled file and the name entry.

namespace orvanta {

struct Game;

// Reads data/scores.sco; false when the file cannot be opened.
bool LoadScoreTable(Game& game);
void SaveScoreTable(Game& game);
void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
