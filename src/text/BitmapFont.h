#pragma once
// Text drawn from the two font pictures, one glyph cell per character, at a text cursor
// counted in glyph cells.

#include <string>
#include <string_view>

#include "kit/NdxSurface.h"

namespace orvanta {

struct Game;

// The characters the fonts can draw; a character's 1-based position is its glyph cell.
inline constexpr std::string_view FontAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-.,%()$! ";
inline constexpr int TextMargin = 5;

// 1-based position of c in FontAlphabet, 0 when the fonts have no glyph for it.
int GlyphIndex(char c);

// Source rectangle of glyph p in a font of w x h cells; glyphRow 1 is the dimmed second row
// of the large font. The first pixel row and column of every cell are left out.
NDX_Rect GlyphSource(int p, int w, int h, int glyphRow = 0);

// One font: its picture, cell size and cursor.
struct FontCursor {
    const NDX_Surface& Picture;
    int Width, Height;
    double& Column;
    double& Row;
};

// Draws text at the cursor, margin added; skipped characters take no cell.
void DrawFontText(NDX_Surface& target, const FontCursor& font, std::string_view text);

// The system's ANSI upper-casing (Windows-1252): a-z and the Latin-1 letters from 0xE0 to 0xFE,
// except the division sign 0xF7, move down by 32. The fonts draw capitals only.
std::string AnsiUpperCase(std::string_view text);

void DrawLargeText(Game& game, std::string_view text);
// The large-font cursor of a line of length characters centred on the screen.
int CentredLargeTextColumn(std::size_t length);
int CentredLargeTextRow();
void DrawSmallText(Game& game, std::string_view text);

}  // namespace orvanta
