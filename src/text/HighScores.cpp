#include "text/HighScores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "kit/FileLimits.h"
#include "kit/StringList.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"
#include "shell/Screens.h"
#include "text/BitmapFont.h"
#include "text/GameCodes.h"
#include "text/SystemTexts.h"
#include "text/TableFile.h"

namespace orvanta {

namespace {

constexpr const char* ScoreFile = "data/scores.sco";
constexpr int NameMaxLength = 10;
constexpr int FirstTableRow = 8;
constexpr double RankColumn = 16.0, NameColumn = 19.0, ScoreLastColumn = 36.0;
constexpr char Backspace = 8;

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

// An entry is the name, "|" and the score; a line without "|" is all name.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('|')); }

std::string_view ScoreTextOf(std::string_view entry) {
    const auto bar = entry.find('|');
    return bar == std::string_view::npos ? std::string_view{} : entry.substr(bar + 1);
}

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

std::string EntryOf(std::string_view name, std::int32_t score) {
    return std::string(name) + "|" + std::to_string(score);
}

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

void PlaceScore(Game& g) {
    const auto row = PlaceEntry(g.ScoreTable, EntryOf("", g.Score));
    if (!row) return;
    g.NameEntryActive = 1;
    g.InsertedRow = static_cast<std::int32_t>(*row);
    g.ScorePlaced = 1;
}

// The entries placed since the file was last read or written: the table is the file's entries
// with new ones put in between and as many dropped off the end.
std::vector<std::string> EntriesPlacedSince(const std::vector<std::string>& table, const std::vector<std::string>& file) {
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
    return lines.size() <= MaxScoreEntries &&
           std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return WholeScoreOf(Scramble(line)).has_value(); });
}

const TableFile ScoreTableFile{ScoreFile, MaxScoreFileBytes, "high-score table", HasUsableEntries};

std::vector<std::string> StartingScoreLines() {
    std::vector<std::string> lines;
    for (auto entry : StartingScoreEntries) lines.push_back(Scramble(std::string(entry)));
    return lines;
}

// Right-aligned from the given column, glyph by glyph from the last character; unlike the
// font routines it adds no margin to x.
void DrawScoreRightAligned(Game& g, std::string_view score, double column, double row) {
    for (auto c = score.rbegin(); c != score.rend(); ++c) {
        const int p = GlyphIndex(*c);
        if (p == 0) continue;
        const int x = static_cast<int>(std::trunc(LargeGlyphWidth * column));
        const int y = static_cast<int>(std::trunc(LargeGlyphHeight * row + TextMargin));
        g.BackBuffer().Blit(g.Pictures.Font, x, y, GlyphSource(p, LargeGlyphWidth, LargeGlyphHeight));
        column -= 1.0;
    }
}

void DrawTable(Game& g) {
    for (std::size_t i = 0; i < g.ScoreTable.size(); ++i) {
        const std::string_view entry = g.ScoreTable[i];
        const double row = FirstTableRow + static_cast<double>(i);
        g.LargeTextColumn = RankColumn;
        g.LargeTextRow = row;
        DrawLargeText(g, std::to_string(i + 1) + ". " + std::string(NameOf(entry)));
        DrawScoreRightAligned(g, ScoreTextOf(entry), ScoreLastColumn, row);
    }
}

// Typing ticks the lock once more per frame, so an accepted character blocks the next for
// 11 frames instead of 21.
void NameEntryFrame(Game& g) {
    g.LargeTextColumn = NameColumn;
    g.LargeTextRow = FirstTableRow + g.InsertedRow;
    DrawLargeText(g, g.PlayerName);
    LockStepCountFirst(g);
    g.Display.DrawText(NamePrompt, 280, 560, NamePromptColour);
    if (g.KeyHeld(KeyEnter)) {
        g.NameLength = 0;
        g.NameEntryActive = 0;
        g.ScoreTable[static_cast<std::size_t>(g.InsertedRow)] = EntryOf(g.PlayerName, g.Score);
        SaveScoreTable(g);
    }
}

}  // namespace

std::vector<std::string> ScoreEntriesOf(std::string_view fileBytes) { return Unscrambled(SplitLines(fileBytes)); }

bool LoadScoreTable(Game& g) {
    LoadedTable loaded = LoadTable(ScoreTableFile, StartingScoreLines(), g.ShowFileError);
    g.ScoreFileLines = std::move(loaded.Lines);
    g.ScoreTable = Unscrambled(g.ScoreFileLines);
    return loaded.AsItWas;
}

// All or nothing: a failed write is reported and leaves the old file whole; the table in
// memory stays as it is and the game goes on. The file lines stay as last read or written,
// so that a later save still knows which entries are new.
void SaveScoreTable(Game& g) {
    auto written = WriteTable(ScoreTableFile, [&](const auto& now) { return Scrambled(TableToWrite(g, now)); }, g.ShowFileError);
    if (!written) return;
    g.ScoreFileLines = std::move(*written);
    g.ScoreTable = Unscrambled(g.ScoreFileLines);
}

void ScoresFrame(Game& g) {
    DrawScrollingBackground(g);
    g.LargeTextColumn = 21.0;
    g.LargeTextRow = 5.0;
    DrawLargeText(g, "HIGH SCORES:");
    if (!g.ScorePlaced) PlaceScore(g);
    DrawTable(g);
    if (g.NameEntryActive && g.ScorePlaced) NameEntryFrame(g);
    if (g.KeyHeld(KeyEsc) && !g.InputLock) ReturnToMenu(g, g.ScoresActive);
    LockStepTestFirst(g);
}

// Whatever screen is showing; only small letters, the space and codes 92 to 96 are taken.
void NameEntryKeyPress(Game& g, char typed) {
    const int c = static_cast<signed char>(typed);
    const bool open = g.ScorePlaced && !g.InputLock;
    if ((c == ' ' || (c >= 92 && c <= 122)) && g.NameLength < NameMaxLength && open) {
        ++g.NameLength;
        g.InputLock = 1;
        g.InputLockCounter = 0;
        g.PlayerName += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    } else if (c == Backspace && g.NameLength > 0 && open) {
        --g.NameLength;
        if (!g.PlayerName.empty()) g.PlayerName.pop_back();
    }
}

}  // namespace orvanta
