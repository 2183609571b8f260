#include "screens/Pause.h"

#include <string_view>

#include "game/Game.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

constexpr std::string_view PausedText = "PAUSED";

// Every pixel at half its brightness: each channel shifted down one bit, the bit that
// crosses into the next channel dropped.
void Dim(NDX_Surface& picture, const NDX_Screen& display) {
    const auto halves = [](std::uint32_t mask) { return (mask >> 1) & mask; };
    const auto keep =
        static_cast<std::uint16_t>(halves(display.RedMask) | halves(display.GreenMask) | halves(display.BlueMask));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, static_cast<std::uint16_t>((picture.Pixel(x, y) >> 1) & keep));
}

void ShowPausedPicture(Game& g) {
    Dim(g.BackBuffer(), g.Display);
    // A cursor of its own: the game's large-text cursor keeps what play left in it.
    double column = CentredLargeTextColumn(PausedText.size()), row = CentredLargeTextRow();
    DrawFontText(g.BackBuffer(), {g.Pictures.Font, LargeGlyphWidth, LargeGlyphHeight, column, row}, PausedText);
}

}  // namespace

void NotePausePress(Game& g) {
    const bool held = g.KeyHeld(KeyP) || g.KeyHeld(KeyPause);
    if (held && !g.PauseKeysHeld && g.GameActive) g.PauseRequested = true;
    g.PauseKeysHeld = held;
}

void StartOrEndPause(Game& g) {
    if (!g.PauseRequested) return;
    g.PauseRequested = false;
    if (g.Paused) return EndPause(g);
    // The frame that saw the press may have ended the game.
    if (!g.GameActive) return;
    g.Paused = 1;
    ShowPausedPicture(g);
}

void EndPause(Game& g) {
    g.Paused = 0;
    g.PauseRequested = false;
    if (!g.PointerMovedInPause) return;
    g.PointerMovedInPause = false;
    g.MouseX = g.PausedPointerX;
    g.MouseY = g.PausedPointerY;
}

void MovePointer(Game& g, int x, int y) {
    double& toX = g.Paused ? g.PausedPointerX : g.MouseX;
    double& toY = g.Paused ? g.PausedPointerY : g.MouseY;
    toX = x;
    toY = y;
    g.PointerMovedInPause = g.PointerMovedInPause || g.Paused;
}

}  // namespace orvanta
