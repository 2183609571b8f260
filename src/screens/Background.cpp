#include <cmath>

#include "game/Game.h"
#include "screens/Screens.h"

namespace orvanta {

// The menu picture wraps vertically and moves down one pixel per call: 601 calls a cycle.
void DrawScrollingBackground(Game& g) {
    double& c = g.BackgroundOffset;
    if (ScreenHeight > c)
        c += 1.0;
    else
        c = 0.0;
    const int shift = static_cast<int>(std::trunc(c));
    g.BackBuffer().StretchBlit(g.Pictures.FonMenu, {0, 0, ScreenWidth, ScreenHeight},
                               {0, shift, ScreenWidth, static_cast<int>(std::trunc(ScreenHeight + c))});
    g.BackBuffer().StretchBlit(g.Pictures.FonMenu,
                               {0, static_cast<int>(std::trunc(ScreenHeight - c)), ScreenWidth, ScreenHeight},
                               {0, 0, ScreenWidth, shift});
}

}  // namespace orvanta
