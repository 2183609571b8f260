/*
 * Supplies three screen steps that return without touching the game.
 */
#include "shell/Game.h"
#include "shell/Screens.h"

namespace orvanta {

void OptionsFrame(Game&) {}
void HelpFrame(Game&) {}
void OtherGamesFrame(Game&) {}

}  // namespace orvanta
