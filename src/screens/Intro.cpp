#include <cmath>

#include "game/Game.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

constexpr double ZoomStep = 4.0;
constexpr int TileSize = 40;
constexpr double BreakUpStep = 0.4;
// By this inset every tile has shrunk to nothing.
constexpr double BreakUpEnd = 30.0;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// The title grows from the centre, keeping its proportions; z is its half-width.
void ZoomFrame(Game& g) {
    double& z = g.IntroProgress;
    const double halfHeight = ScreenHeight * z / ScreenWidth;
    g.BackBuffer().StretchBlit(g.Pictures.Intro, {0, 0, ScreenWidth, ScreenHeight},
                               {Trunc(ScreenWidth / 2 - z), Trunc(ScreenHeight / 2 - halfHeight),
                                Trunc(ScreenWidth / 2 + z), Trunc(ScreenHeight / 2 + halfHeight)});
    // Asked for every frame: it starts again whenever it has ended while the zoom lasts.
    g.Sounds.IntroAppear.PlaySample();
    if (ScreenWidth / 2 > z) {
        z += ZoomStep;
    } else {
        z = 0.0;
        g.IntroZoomDone = 1;
    }
}

// The title stands as tiles until Space; then every tile shrinks toward its centre by z a side.
void BreakUpFrame(Game& g) {
    double& z = g.IntroProgress;
    for (int r = 0; r < ScreenHeight / TileSize; ++r)
        for (int c = 0; c < ScreenWidth / TileSize; ++c) {
            const int left = TileSize * c, top = TileSize * r;
            g.BackBuffer().StretchBlit(
                g.Pictures.Intro, {left, top, left + TileSize, top + TileSize},
                {Trunc(left + z), Trunc(top + z), Trunc(left + TileSize - z), Trunc(top + TileSize - z)});
        }
    if (g.KeyHeld(KeySpace)) {
        g.Sounds.IntroDisAppear.PlaySample();
        g.IntroLeaving = 1;
    }
    if (g.IntroLeaving) {
        if (z >= BreakUpEnd) {
            z = 0.0;
            g.IntroActive = 0;
            g.MenuActive = 1;
        } else {
            z += BreakUpStep;
        }
    }
    if (g.KeyHeld(KeyEsc)) g.QuitRequested = 1;
}

}  // namespace

bool IntroEndsNextFrame(const Game& g) { return g.IntroZoomDone && g.IntroLeaving && g.IntroProgress >= BreakUpEnd; }

// No key is read during the zoom: a key held as it ends acts in the first standing frame.
void IntroFrame(Game& g) {
    if (!g.IntroZoomDone)
        ZoomFrame(g);
    else
        BreakUpFrame(g);
}

}  // namespace orvanta
