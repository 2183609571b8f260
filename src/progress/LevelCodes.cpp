#include "progress/LevelCodes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/FileLimits.h"
#include "progress/TableFile.h"

namespace orvanta {

namespace {

constexpr const char* PassFile = "data/pass.txt";

std::string_view CodeOf(int level) { return LevelCodes[static_cast<std::size_t>(level - 1)]; }

std::size_t LineCount(const Game& g) { return g.PassList.size(); }

bool IsCodeOf(const std::vector<std::string>& lines, std::size_t index) {
    return index < lines.size() && index < LevelCodes.size() && lines[index] == LevelCodes[index];
}

bool HoldsAnOpenedLevel(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size() && i < LevelCodes.size(); ++i)
        if (IsCodeOf(lines, i)) return true;
    return false;
}

const TableFile LevelCodeFile{PassFile, MaxLevelCodeFileBytes, "list of level codes", HoldsAnOpenedLevel};

// Every level opened in either list stays opened, and neither list gets shorter. Where
// neither holds a level's code, this copy's own line stands.
std::vector<std::string> MergedCodes(const std::vector<std::string>& mine, const std::vector<std::string>& theirs) {
    std::vector<std::string> merged(std::max(mine.size(), theirs.size()));
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const bool useMine = i < mine.size() && (IsCodeOf(mine, i) || !IsCodeOf(theirs, i));
        merged[i] = useMine ? mine[i] : theirs[i];
    }
    return merged;
}

}  // namespace

void LoadLevelCodes(Game& g) {
    g.PassList = LoadTable(LevelCodeFile, g.Files, {std::string(LevelCodes[0])}, g.ShowFileError).Lines;
}

// Adds the next level's code the first time a level is completed in order; the file is
// written all or nothing, merged with what another copy of the game wrote meanwhile, and a
// failed write leaves the list in memory to go on with.
void OpenNextLevel(Game& g) {
    if (g.Level < LevelCount && LineCount(g) <= static_cast<std::size_t>(g.Level))
        g.PassList.emplace_back(CodeOf(g.Level + 1));
    auto written = WriteTable(
        LevelCodeFile, g.Files, [&](const auto& now) { return now ? MergedCodes(g.PassList, *now) : g.PassList; },
        g.ShowFileError);
    if (written) g.PassList = std::move(*written);
}

bool IsLevelOpened(const Game& g, int level) {
    return level >= 1 && level <= LevelCount && LineCount(g) >= static_cast<std::size_t>(level) &&
           g.PassList[static_cast<std::size_t>(level - 1)] == CodeOf(level);
}

}  // namespace orvanta
