#include "text/Hud.h"
#include "shell/Game.h"

namespace orvanta {

void DrawHud(Game&) {}

}  // namespace orvanta
