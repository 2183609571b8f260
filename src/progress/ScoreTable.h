#pragma once
// The high-score table and its scrambled file: the entries, the rule that places a score,
// loading and saving.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Game;

// The screen draws every entry in every frame: a file of more entries than this counts as
// damaged.
inline constexpr std::size_t MaxScoreEntries = 1000;

// An entry is the name, "|" and the score; a line without "|" is all name.
std::string_view NameOf(std::string_view entry);
std::string_view ScoreTextOf(std::string_view entry);
std::string EntryOf(std::string_view name, std::int32_t score);

// The plain entries of a score file's bytes, one per line, as LoadScoreTable reads them.
std::vector<std::string> ScoreEntriesOf(std::string_view fileBytes);
// Reads data/scores.sco. A file that is missing, cannot be read or holds no valid entry is
// reported, kept beside as scores.sco.damaged and replaced by the starting table; false then.
bool LoadScoreTable(Game& game);
// Writes the table, merged with what another copy of the game wrote meanwhile.
void SaveScoreTable(Game& game);
// Places the game's score with an empty name, once; a placed score opens the name entry.
void PlaceScore(Game& game);

}  // namespace orvanta
