/*
 * Counts the frames of the input lock; ReturnToMenu starts a fresh count.
 */
#include "game/InputLock.h"

#include "game/Game.h"

namespace orvanta {

void LockStepTestFirst(Game& g) {
    // From zero, the 22nd call unlocks and leaves the counter at 1.
    if (g.InputLockCounter > InputLockFrames) {
        g.InputLock = 0;
        g.InputLockCounter = 0;
    }
    ++g.InputLockCounter;
}

void LockStepCountFirst(Game& g) {
    ++g.InputLockCounter;
    // From zero, the 21st call unlocks.
    if (g.InputLockCounter > InputLockFrames) {
        g.InputLock = 0;
        g.InputLockCounter = 0;
    }
}

void ReturnToMenu(Game& g, std::uint8_t& screenFlag) {
    screenFlag = 0;
    g.MenuActive = 1;
    g.InputLock = 1;
    g.InputLockCounter = 0;
}

}  // namespace orvanta
