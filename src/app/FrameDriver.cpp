#include "app/FrameDriver.h"

#include "game/Game.h"
#include "game/Music.h"
#include "play/PlayBlock.h"
#include "screens/HighScores.h"
#include "screens/LoadLevel.h"
#include "screens/Pause.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

void QuitBlock(Game& g) {
    g.Music.CloseMusic();
    g.Running = 0;
    if (g.Window) g.Window->Close();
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
