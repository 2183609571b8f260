#pragma once
// The high-score table, its scrambled file and the name entry.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Game;

// The screen draws every entry in every frame: a file of more entries than this counts as
// damaged.
inline constexpr std::size_t MaxScoreEntries = 1000;

// The plain entries of a score file's bytes, one per line, as LoadScoreTable reads them.
std::vector<std::string> ScoreEntriesOf(std::string_view fileBytes);
// Reads data/scores.sco. A file that is missing, cannot be read or holds no valid entry is
// reported, kept beside as scores.sco.damaged and replaced by the starting table; false then.
bool LoadScoreTable(Game& game);
// Writes the table, merged with what another copy of the game wrote meanwhile.
void SaveScoreTable(Game& game);
void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
