#include "text/BitmapFont.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "game/Game.h"

namespace orvanta {

namespace {

// Every byte's glyph cell, looked up rather than searched: text is drawn every frame.
constexpr std::array<std::uint8_t, 256> GlyphCells = [] {
    std::array<std::uint8_t, 256> cells{};
    for (std::size_t i = FontAlphabet.size(); i-- > 0;)
        cells[static_cast<unsigned char>(FontAlphabet[i])] = static_cast<std::uint8_t>(i + 1);
    return cells;
}();

}  // namespace

int GlyphIndex(char c) { return GlyphCells[static_cast<unsigned char>(c)]; }

NDX_Rect GlyphSource(int p, int w, int h, int glyphRow) {
    return {(p - 1) * w + 1, glyphRow * h + 1, p * w, (glyphRow + 1) * h};
}

// Unseen, only the cursor moves: it is the game's state, and the next draw starts from it.
void DrawFontText(NDX_Surface& target, const FontCursor& font, std::string_view text) {
    const bool unseen = target.Unseen();
    for (char c : text) {
        const int p = GlyphIndex(c);
        if (p == 0) continue;
        if (!unseen) {
            const int x = static_cast<int>(std::trunc(font.Width * font.Column + TextMargin));
            const int y = static_cast<int>(std::trunc(font.Height * font.Row + TextMargin));
            target.Blit(font.Picture, x, y, GlyphSource(p, font.Width, font.Height));
        }
        font.Column += 1.0;
    }
}

std::string AnsiUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 32);
    }
    return upper;
}

void DrawLargeText(Game& g, std::string_view text) {
    DrawFontText(g.BackBuffer(),
                 {g.Pictures.Font, LargeGlyphWidth, LargeGlyphHeight, g.LargeTextColumn, g.LargeTextRow}, text);
}

// Whole-cell division: the column is 26 - length / 2 and the row 12, so a line's top is at y 281.
int CentredLargeTextColumn(std::size_t length) {
    return ScreenWidth / (2 * LargeGlyphWidth) - static_cast<int>(length) / 2;
}

int CentredLargeTextRow() { return ScreenHeight / (2 * LargeGlyphHeight) - 1; }

void DrawSmallText(Game& g, std::string_view text) {
    DrawFontText(g.BackBuffer(),
                 {g.Pictures.FontSmall, SmallGlyphWidth, SmallGlyphHeight, g.SmallTextColumn, g.SmallTextRow}, text);
}

}  // namespace orvanta
