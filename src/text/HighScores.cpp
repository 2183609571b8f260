#include "text/HighScores.h"

#include <charconv>
#include <cmath>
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

// An entry is the name, "|" and the score; a line without "|" is all name.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('|')); }

std::string_view ScoreTextOf(std::string_view entry) {
    const auto bar = entry.find('|');
    return bar == std::string_view::npos ? std::string_view{} : entry.substr(bar + 1);
}

// A damaged entry (no "|", or a score that is not a whole 32-bit number) ranks as 0.
std::int32_t ScoreOf(std::string_view entry) {
    const std::string_view text = ScoreTextOf(entry);
    std::int32_t score = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
    return error == std::errc{} && end == text.data() + text.size() ? score : 0;
}

std::string EntryOf(std::string_view name, std::int32_t score) {
    return std::string(name) + "|" + std::to_string(score);
}

// The first entry that the score beats strictly takes it; the last entry drops off.
void PlaceScore(Game& g) {
    for (std::size_t i = 0; i < g.ScoreTable.size(); ++i) {
        if (ScoreOf(g.ScoreTable[i]) >= g.Score) continue;
        g.NameEntryActive = 1;
        g.InsertedRow = static_cast<std::int32_t>(i);
        g.ScorePlaced = 1;
        g.ScoreTable.insert(g.ScoreTable.begin() + static_cast<std::ptrdiff_t>(i), EntryOf("", g.Score));
        g.ScoreTable.pop_back();
        return;
    }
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
    auto lines = LoadLines(ScoreFile, MaxScoreFileBytes);
    if (!lines) return false;
    g.ScoreFileLines = std::move(*lines);
    g.ScoreTable = Unscrambled(g.ScoreFileLines);
    return true;
}

// All or nothing: a failed write is reported and leaves the old file whole; the table in
// memory stays as it is and the game goes on.
void SaveScoreTable(Game& g) {
    g.ScoreFileLines.clear();
    for (const auto& entry : g.ScoreTable) g.ScoreFileLines.push_back(Scramble(entry));
    if (!SaveLines(ScoreFile, g.ScoreFileLines)) g.ShowFileError(std::string("Cannot create file ") + ScoreFile);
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
