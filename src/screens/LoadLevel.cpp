/*
 * Runs one frame of the level-loading screen: a ten-row window onto the level list, a small
 * preview of the level last pointed at, and the clicks that pick a level or scroll. Everything
 * passes through the shared Game state. The list and preview are drawn from HoveredItem before the
 * pointer is tested, so both follow a move one frame late, while messages answer in the same
 * frame. HoveredItem holds a level number, not a row, and keeps its value when the pointer leaves
 * the list.
 */
#include "screens/LoadLevel.h"

#include <array>
#include <cmath>
#include <string>

#include "field/LevelMaps.h"
#include "field/Tiles.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "progress/LevelCodes.h"
#include "screens/Screens.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

constexpr int ListLength = 10;
// The highest first row: from here the tenth row, nine levels further on, shows LevelCount itself.
constexpr int LastFirstShownLevel = LevelCount - ListLength + 1;
constexpr int ListLeft = 600, ListRight = 735, ListTop = 138, ListStep = 28, EntryHeight = 23;
constexpr int MarkerLeft = 588, MarkerDrop = 5;
constexpr int PanelLeft = 575, PanelTop = 80;
constexpr NDX_Rect ScrollUp{575, 80, 735, 150};
constexpr NDX_Rect ScrollDown{575, 450, 735, 520};
constexpr int PreviewLeft = 100, PreviewTop = 150, PreviewCell = 20;

// Edges hover nothing.
bool StrictlyInside(const Game& g, const NDX_Rect& r) {
    return g.MouseX > r.Left && g.MouseX < r.Right && g.MouseY > r.Top && g.MouseY < r.Bottom;
}

// Positions count from 1: row 1 spans y 166 to 189 and row 10 ends at 441, which keeps the list
// clear of both arrows. The step exceeds the height by 5, so boxes never overlap and the pointer
// is in at most one.
constexpr NDX_Rect EntryBox(int position) {
    const int top = ListTop + ListStep * position;
    return {ListLeft, top, ListRight, top + EntryHeight};
}

constexpr NDX_Point Middle(const NDX_Rect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Indices 0 to 9 are the rows, 10 the lower arrow, 11 the upper one. Row 1 gives (667, 177), well
// inside the strict bounds of its box.
constexpr std::array<NDX_Point, ListLength + 2> ItemPoints = [] {
    std::array<NDX_Point, ListLength + 2> points{};
    for (int position = 1; position <= ListLength; ++position)
        points[static_cast<std::size_t>(position - 1)] = Middle(EntryBox(position));
    points[ListLength] = Middle(ScrollDown);
    points[ListLength + 1] = Middle(ScrollUp);
    return points;
}();

// The large font's glyphs without margin; levels not yet opened come from the dimmed row.
void DrawListEntry(Game& g, const std::string& text, int x, int y, bool opened) {
    for (char c : text) {
        const int p = GlyphIndex(c);
        // Skipped before x advances, so a character without a glyph leaves no gap.
        if (p == 0) continue;
        g.BackBuffer().Blit(g.Pictures.Font, x, y, GlyphSource(p, LargeGlyphWidth, LargeGlyphHeight, opened ? 0 : 1));
        x += LargeGlyphWidth;
    }
}

void DrawList(Game& g) {
    for (int position = 1; position <= ListLength; ++position) {
        g.ListPosition = position;
        // With FirstShownLevel 5, position 3 is level 7.
        const int level = g.FirstShownLevel + position - 1;
        const NDX_Rect box = EntryBox(position);
        DrawListEntry(g, "LEVEL " + std::to_string(level), box.Left, box.Top, IsLevelOpened(g, level));
        if (level == g.HoveredItem)
            g.BackBuffer().Blit(g.Pictures.Red, MarkerLeft, box.Top + MarkerDrop, g.Pictures.Red.Bounds());
    }
}

// Half size, from the built-in map, with the level's own tiles; the playfield is not touched.
void DrawPreview(Game& g, int level) {
    // The menu shares HoveredItem and numbers its items from 0, so a value that is no level can
    // arrive here; it must not reach the map lookup.
    if (level < 1 || level > LevelCount) return;
    const LevelMap& map = LevelMapOf(level);
    const int t = TileStyle(level);
    // Style t picks the same square from both the Fon and the Wall picture.
    const NDX_Rect tile{CellSize * t, 0, CellSize * t + CellSize, CellSize};
    auto cellTarget = [](int col, int row) {
        const int x = PreviewLeft + PreviewCell * col, y = PreviewTop + PreviewCell * row;
        return NDX_Rect{x, y, x + PreviewCell, y + PreviewCell};
    };
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            g.BackBuffer().StretchBlit(g.Pictures.Fon, tile, cellTarget(col, row));
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            if (map[static_cast<std::size_t>(row * FieldCols + col)] == 1)
                g.BackBuffer().StretchBlit(g.Pictures.Wall, tile, cellTarget(col, row));
}

// A click on an opened level loads it; on a level past the file's end it says so. A line
// that exists but does not match answers nothing.
void ClickEntry(Game& g, int level) {
    const auto count = static_cast<int>(g.PassList.size());
    if (IsLevelOpened(g, level)) {
        // Only the number changes; play is not started from here.
        g.Level = level;
        g.LoadedShown = 1;
    } else if (count < level) {
        g.NotOpenedShown = 1;
        g.NotOpenedLevel = level;
    }
}

void PointAtEntries(Game& g) {
    for (int position = 1; position <= ListLength; ++position) {
        if (!StrictlyInside(g, EntryBox(position))) continue;
        const int level = g.FirstShownLevel + position - 1;
        g.HoveredItem = level;
        // Acting only on a change keeps the sound from restarting each frame and lets a message
        // stand while the pointer rests. The flags are cleared before the click is handled, so a
        // click in the arriving frame still shows its message.
        if (level != g.LastHoveredItem) {
            g.Sounds.MenuSelect.PlaySample();
            g.LastHoveredItem = level;
            g.LoadedShown = 0;
            g.NotOpenedShown = 0;
        }
        // Clicks on the list act whatever the lock.
        if (g.Input.LeftButtonPressed) ClickEntry(g, level);
    }
}

// Any press takes the lock, so a held button scrolls again only when the lock clears.
void Scroll(Game& g) {
    // The counter is not zeroed here, so the first repeat of a held button may come early; later
    // ones wait the full lock period.
    if (!g.Input.LeftButtonDown || g.InputLock) return;
    g.InputLock = 1;
    if (StrictlyInside(g, ScrollUp) && g.FirstShownLevel > 1) {
        g.Sounds.MenuEnter.PlaySample();
        --g.FirstShownLevel;
    }
    if (StrictlyInside(g, ScrollDown) && g.FirstShownLevel < LastFirstShownLevel) {
        g.Sounds.MenuEnter.PlaySample();
        ++g.FirstShownLevel;
    }
}

void DrawLargeTextAt(Game& g, double column, double row, const std::string& text) {
    // The text position is shared state, so both parts are set before each draw.
    g.LargeTextColumn = column;
    g.LargeTextRow = row;
    DrawLargeText(g, text);
}

void DrawMessages(Game& g) {
    if (g.LoadedShown) {
        DrawLargeTextAt(g, 11.0, 20.0, "LEVEL " + std::to_string(g.Level) + " IS LOADED");
        DrawLargeTextAt(g, 10.0, 21.0, "PRESS ESC TO RETURN");
    }
    if (g.NotOpenedShown) DrawLargeTextAt(g, 9.0, 20.0, "LEVEL " + std::to_string(g.NotOpenedLevel) + " IS NOT OPENED");
}

}  // namespace

std::span<const NDX_Point> LoadLevelItemPoints() { return ItemPoints; }

void LoadLevelFrame(Game& g) {
    DrawScrollingBackground(g);
    g.BackBuffer().Blit(g.Pictures.Levels, PanelLeft, PanelTop, g.Pictures.Levels.Bounds());
    DrawLargeTextAt(g, 40.0, 1.0, "LOAD LEVEL:");
    DrawList(g);
    DrawPreview(g, g.HoveredItem);
    PointAtEntries(g);
    Scroll(g);
    DrawMessages(g);
    // Drawn last, to lie over the list and messages.
    DrawCursor(g);
    LockStepCountFirst(g);
    // Comes after the lock step so that the menu receives the counter at zero; the lock set there
    // keeps a still-held Esc from quitting at once.
    if (g.KeyHeld(KeyEsc)) ReturnToMenu(g, g.LoadLevelActive);
}

}  // namespace orvanta
