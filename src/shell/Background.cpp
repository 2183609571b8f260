/*
 * An empty DrawScrollingBackground: calling it leaves the back buffer unchanged.
 */
#include "shell/Game.h"
#include "shell/Screens.h"

namespace orvanta {

void DrawScrollingBackground(Game&) {}

}  // namespace orvanta
