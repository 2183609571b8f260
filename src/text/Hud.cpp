/*
 * Draws level, lives and score along text row 0. The captions share the text cursor kept in Game,
 * which drawing moves on, so the icons must be drawn right after their caption and before the
 * score.
 */
#include "text/Hud.h"

#include <cmath>
#include <string>

#include "game/Game.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

constexpr int LifeIconSpacing = 20;

void DrawLargeTextAt(Game& g, double column, const std::string& text) {
    g.LargeTextColumn = column;
    g.LargeTextRow = 0.0;
    DrawLargeText(g, text);
}

// The icons follow the "LIVES: " caption, so they start where its cursor stopped.
void DrawLifeIcons(Game& g) {
    const NDX_Surface& icon = g.Pictures.Life;
    // With row 0 and a TextMargin of 5, y is 10.
    const int y = static_cast<int>(std::trunc(LargeGlyphHeight * g.LargeTextRow + 2 * TextMargin));
    for (int i = 0; i < g.Lives; ++i) {
        // The seven characters of the caption move the cursor from column 12 to 19, so the icons
        // start 0, 20, 40 pixels and so on past 19 glyph widths.
        const int x = static_cast<int>(std::trunc(LargeGlyphWidth * g.LargeTextColumn + LifeIconSpacing * i));
        g.BackBuffer().Blit(icon, x, y, icon.Bounds());
    }
}

}  // namespace

void DrawHud(Game& g) {
    DrawLargeTextAt(g, 1.0, "LEVEL: " + std::to_string(g.Level));
    DrawLargeTextAt(g, 12.0, "LIVES: ");
    DrawLifeIcons(g);
    DrawLargeTextAt(g, 38.0, "SCORES: " + std::to_string(g.Score));
}

}  // namespace orvanta
