#include "shell/FrameDriver.h"

#include "enemies/Catcher.h"
#include "enemies/Enemies.h"
#include "enemies/Powers.h"
#include "play/Bubbles.h"
#include "play/Dragon.h"
#include "play/Playfield.h"
#include "shell/Game.h"
#include "shell/Music.h"
#include "shell/Screens.h"
#include "text/HighScores.h"
#include "text/Hud.h"
#include "text/LevelCodes.h"

namespace orvanta {

namespace {

void QuitBlock(Game& g) {
    g.Music.CloseMusic();
    g.Running = 0;
    if (g.Window) g.Window->Close();
}

}  // namespace

void PlayBlock(Game& g) {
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
    // Esc ends the game whatever the lock; the high-score screen then waits for the lock.
    if (g.KeyHeld(KeyEsc)) {
        g.GameActive = 0;
        g.ScoresActive = 1;
        g.InputLock = 1;
        g.InputLockCounter = 0;
    }
    LockStepTestFirst(g);
}

bool IsKillerLevel(int level) {
    return level >= KillerLevelStep && level <= 10 * KillerLevelStep && level % KillerLevelStep == 0;
}

void LockStepTestFirst(Game& g) {
    if (g.InputLockCounter > InputLockFrames) {
        g.InputLock = 0;
        g.InputLockCounter = 0;
    }
    ++g.InputLockCounter;
}

void LockStepCountFirst(Game& g) {
    ++g.InputLockCounter;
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

// Each block tests its flag when its turn comes: a screen later in this order takes over in
// the same frame, an earlier one from the next.
void RunFrame(Game& g) {
    MusicStep(g);
    g.Input.PollInput();
    g.BackBuffer().FillSurface(0);
    if (g.IntroActive) IntroFrame(g);
    if (g.MenuActive) MenuFrame(g);
    if (g.ScoresActive) ScoresFrame(g);
    if (g.LoadLevelActive) LoadLevelFrame(g);
    if (g.OptionsActive) OptionsFrame(g);
    if (g.HelpActive) HelpFrame(g);
    if (g.OtherGamesActive) OtherGamesFrame(g);
    if (g.QuitRequested) QuitBlock(g);
    if (g.BannerActive) BannerFrame(g);
    if (g.GameActive) PlayBlock(g);
    g.Display.Flip();
}

}  // namespace orvanta
