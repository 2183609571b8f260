/*
 * Supplies an intro step that returns with the game untouched.
 */
#include "shell/Game.h"
#include "shell/Screens.h"

namespace orvanta {

void IntroFrame(Game&) {}

}  // namespace orvanta
