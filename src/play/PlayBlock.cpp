/*
 * Draws and updates one frame of play by flags and passes on the shared Game, switching to the
 * high-score screen on Esc.
 */
#include "play/PlayBlock.h"

#include "enemies/Catcher.h"
#include "enemies/Enemies.h"
#include "enemies/Powers.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "play/Bubbles.h"
#include "play/Dragon.h"
#include "play/Playfield.h"
#include "text/Hud.h"

namespace orvanta {

void EndPlayOnEsc(Game& g) {
    if (g.KeyHeld(KeyEsc)) {
        g.GameActive = 0;
        g.ScoresActive = 1;
        // Otherwise an Esc still held would take ScoresFrame straight on to the menu.
        g.InputLock = 1;
        g.InputLockCounter = 0;
    }
    LockStepTestFirst(g);
}

void PlayBlock(Game& g) {
    // Goes first: the end of a level scroll raises Level in here, before IsKillerLevel reads it.
    DrawPlayfield(g);
    DrawHud(g);
    UpdatePowers(g);
    UpdateDragon(g);
    UpdateBubbles(g);
    if (IsKillerLevel(g.Level))
        UpdateKillers(g);
    else
        UpdateMonsters(g);
    UpdateCatcher(g);
    EndPlayOnEsc(g);
}

}  // namespace orvanta
