#include "progress/ScoreTable.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"
#include "progress/TableFile.h"

namespace orvanta {

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('|')); }

std::string_view ScoreTextOf(std::string_view entry) {
    const auto bar = entry.find('|');
    return bar == std::string_view::npos ? std::string_view{} : entry.substr(bar + 1);
}

std::string EntryOf(std::string_view name, std::int32_t score) {
    return std::string(name) + "|" + std::to_string(score);
}

namespace {

constexpr const char* ScoreFile = "data/scores.sco";

std::string Scramble(std::string line) {
    for (char& c : line) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ ScoreKey);
    return line;
}

std::vector<std::string> Unscrambled(std::vector<std::string> lines) {
    for (auto& line : lines) line = Scramble(std::move(line));
    return lines;
}

// The scrambling undoes itself.
std::vector<std::string> Scrambled(const std::vector<std::string>& entries) { return Unscrambled(entries); }

// The score of a valid entry: "|" and a whole number that fits 32 bits signed.
std::optional<std::int32_t> WholeScoreOf(std::string_view entry) {
    const std::string_view text = ScoreTextOf(entry);
    std::int32_t score = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return score;
}

// A damaged entry (no "|", or a score that is not a whole 32-bit number) ranks as 0.
std::int32_t ScoreOf(std::string_view entry) { return WholeScoreOf(entry).value_or(0); }

// The first entry that the score beats strictly takes it; the last entry drops off. The row
// it went to, if any.
std::optional<std::size_t> PlaceEntry(std::vector<std::string>& table, std::string entry) {
    const std::int32_t score = ScoreOf(entry);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (ScoreOf(table[i]) >= score) continue;
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
        table.pop_back();
        return i;
    }
    return std::nullopt;
}

// The entries placed since the file was last read or written: the table is the file's entries
// with new ones put in between and as many dropped off the end.
std::vector<std::string> EntriesPlacedSince(const std::vector<std::string>& table,
                                            const std::vector<std::string>& file) {
    std::vector<std::string> placed;
    std::size_t kept = 0;
    for (const auto& entry : table) {
        if (kept < file.size() && entry == file[kept])
            ++kept;
        else
            placed.push_back(entry);
    }
    return placed;
}

// The table to write: this copy's own when the file is as this copy left it, otherwise the
// file's table with this copy's new entries placed in it by the same rule.
std::vector<std::string> TableToWrite(const Game& g, const std::optional<std::vector<std::string>>& now) {
    if (!now || *now == g.ScoreFileLines) return g.ScoreTable;
    std::vector<std::string> merged = Unscrambled(*now);
    for (auto& entry : EntriesPlacedSince(g.ScoreTable, Unscrambled(g.ScoreFileLines)))
        PlaceEntry(merged, std::move(entry));
    return merged;
}

bool HasUsableEntries(const std::vector<std::string>& lines) {
    return lines.size() <= MaxScoreEntries && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
               return WholeScoreOf(Scramble(line)).has_value();
           });
}

const TableFile ScoreTableFile{ScoreFile, MaxScoreFileBytes, "high-score table", HasUsableEntries};

std::vector<std::string> StartingScoreLines() {
    std::vector<std::string> lines;
    lines.reserve(StartingScoreEntries.size());
    for (auto entry : StartingScoreEntries) lines.push_back(Scramble(std::string(entry)));
    return lines;
}

}  // namespace

void PlaceScore(Game& g) {
    const auto row = PlaceEntry(g.ScoreTable, EntryOf("", g.Score));
    if (!row) return;
    g.NameEntryActive = 1;
    g.InsertedRow = static_cast<std::int32_t>(*row);
    g.ScorePlaced = 1;
}

std::vector<std::string> ScoreEntriesOf(std::string_view fileBytes) { return Unscrambled(SplitLines(fileBytes)); }

bool LoadScoreTable(Game& g) {
    LoadedTable loaded = LoadTable(ScoreTableFile, g.Files, StartingScoreLines(), g.ShowFileError);
    g.ScoreFileLines = std::move(loaded.Lines);
    g.ScoreTable = Unscrambled(g.ScoreFileLines);
    return loaded.AsItWas;
}

// All or nothing: a failed write is reported and leaves the old file whole; the table in
// memory stays as it is and the game goes on. The file lines stay as last read or written,
// so that a later save still knows which entries are new.
void SaveScoreTable(Game& g) {
    auto written = WriteTable(
        ScoreTableFile, g.Files, [&](const auto& now) { return Scrambled(TableToWrite(g, now)); }, g.ShowFileError);
    if (!written) return;
    g.ScoreFileLines = std::move(*written);
    g.ScoreTable = Unscrambled(g.ScoreFileLines);
}

}  // namespace orvanta
