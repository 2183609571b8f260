#include "shell/FrameDriver.h"

#include "enemies/Catcher.h"
#include "enemies/Enemies.h"
#include "enemies/Powers.h"
#include "play/Bubbles.h"
#include "play/Dragon.h"
#include "play/Playfield.h"
#include "shell/Game.h"
#include "shell/Music.h"
#include "shell/Pause.h"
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

// The last steps of play, also run by a paused frame that sees Esc. Esc ends the game
// whatever the lock; the high-score screen then waits for the lock.
void EndPlayOnEsc(Game& g) {
    if (g.KeyHeld(KeyEsc)) {
        g.GameActive = 0;
        g.ScoresActive = 1;
        g.InputLock = 1;
        g.InputLockCounter = 0;
    }
    LockStepTestFirst(g);
}

// No block runs: the dimmed picture stays. Esc ends the game as in play, and the window's
// close button still quits.
void PausedFrame(Game& g) {
    g.Input.PollInput();
    NotePausePress(g);
    if (g.KeyHeld(KeyEsc)) {
        EndPause(g);
        EndPlayOnEsc(g);
    }
    if (g.QuitRequested) QuitBlock(g);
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
    EndPlayOnEsc(g);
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
// the same frame, an earlier one from the next. While play is paused, a frame runs none of them.
void RunFrame(Game& g) {
    StartOrEndPause(g);
    if (g.Paused) {
        PausedFrame(g);
        g.Display.Flip();
        return;
    }
    MusicStep(g);
    g.Input.PollInput();
    NotePausePress(g);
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
