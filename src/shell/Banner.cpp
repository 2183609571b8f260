/*
 * An empty BannerFrame: while BannerActive is set, it draws nothing.
 */
#include "shell/Game.h"
#include "shell/Screens.h"

namespace orvanta {

void BannerFrame(Game&) {}

}  // namespace orvanta
