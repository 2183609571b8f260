#include "screens/HighScores.h"

#include <cmath>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "game/InputLock.h"
#include "game/SystemTexts.h"
#include "progress/ScoreTable.h"
#include "screens/Screens.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

constexpr int FirstTableRow = 8;
constexpr double RankColumn = 16.0, NameColumn = 19.0, ScoreLastColumn = 36.0;
constexpr char Backspace = 8;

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

void ScoresFrame(Game& g) {
    DrawScrollingBackground(g);
    g.LargeTextColumn = 21.0;
    g.LargeTextRow = 5.0;
    DrawLargeText(g, "HIGH SCORES:");
    if (!g.ScorePlaced) PlaceScore(g);
    DrawTable(g);
    if (g.NameEntryActive && g.ScorePlaced) NameEntryFrame(g);
    // Below the name prompt; empty unless a hall is set and the game was sent.
    if (!g.HallLine.empty()) g.Display.DrawText(g.HallLine, 280, 580, NamePromptColour);
    if (g.KeyHeld(KeyEsc) && !g.InputLock) ReturnToMenu(g, g.ScoresActive);
    LockStepTestFirst(g);
}

// Whatever screen is showing; only small letters, the space and codes 92 to 96 are taken.
void NameEntryKeyPress(Game& g, char typed) {
    // The design reads the typed byte as signed: a byte above 127 is negative and never taken.
    const int c = static_cast<signed char>(typed);  // NOLINT(bugprone-signed-char-misuse)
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
