/*
 * Supplies menu and cursor steps that leave the game untouched.
 */
#include "shell/Game.h"
#include "shell/Screens.h"

namespace orvanta {

void MenuFrame(Game&) {}
void DrawCursor(Game&) {}

}  // namespace orvanta
