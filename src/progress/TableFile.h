#pragma once
// The player's two tables, data/scores.sco and data/pass.txt: read at start-up, written whole,
// and shared with any other copy of the game playing from the same folder. A file that cannot
// be used is never lost: it is kept beside the table as PATH.damaged before anything takes its
// place. Writes happen under a lock (PATH.lock) and start from the file as it is at that moment,
// so what another copy wrote meanwhile is merged, not overwritten.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct GameFiles;

struct TableFile {
    const char* GamePath;  // "data/scores.sco", as the player is told of it
    std::size_t MaxBytes;
    const char* What;  // "high-score table", for the messages
    // Whether the file's lines are worth using: at least one valid entry, within the limits.
    bool (*Usable)(const std::vector<std::string>& lines);
};

using TellPlayer = std::function<void(const std::string&)>;

struct LoadedTable {
    std::vector<std::string> Lines;
    bool AsItWas = false;  // false: the starting lines took the file's place
};

// The file's lines when they can be used; otherwise the player is told, the file is kept beside
// (a missing one has nothing to keep) and the starting lines are written in its place.
// files: where the game's files are.
LoadedTable LoadTable(const TableFile& table, const GameFiles& files, const std::vector<std::string>& starting,
                      const TellPlayer& tell);

// Under the table's lock, reads the file again and writes linesFor(what it holds now), given
// nothing when the file is missing or could not be used (it is then kept beside). Returns the
// lines written, or nothing when the write failed, the lock file could not be opened, or
// another copy held the lock too long; the player is told each.
std::optional<std::vector<std::string>> WriteTable(
    const TableFile& table, const GameFiles& files,
    const std::function<std::vector<std::string>(const std::optional<std::vector<std::string>>& now)>& linesFor,
    const TellPlayer& tell);

}  // namespace orvanta
