#include <cstdint>

#include "game/Game.h"
#include "game/InputLock.h"
#include "game/SystemTexts.h"
#include "screens/Screens.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

// options.bmp: the music-on button on the left, the music-off button on the right.
constexpr NDX_Rect MusicOnButton{0, 0, 200, 60};
constexpr NDX_Rect MusicOffButton{200, 0, 400, 60};
constexpr int ButtonX = 300, ButtonY = 250;

constexpr int OtherGamesShown = 6;
constexpr int OtherRowHeight = OtherIconHeight + 5;
constexpr int OtherTop = 10;
constexpr int OtherIconX = 10, OtherTextX = 120, OtherTextDrop = 30;

void SwitchMusic(Game& g, bool on) {
    g.InputLock = 1;
    g.InputLockCounter = 0;
    g.Sounds.MenuEnter.PlaySample();
    SetMusicSwitch(g, on);
}

}  // namespace

void SetMusicSwitch(Game& g, bool on) {
    g.OptionsButton = on ? MusicOnButton : MusicOffButton;
    if (on)
        g.Music.ReplayMusic();
    else
        g.Music.StopMusic();
    g.MusicOn = on;
}

// Space switches the music; the lock, zeroed at each switch, makes a held key repeat every
// 21 frames. The button picture is kept between frames.
void OptionsFrame(Game& g) {
    DrawScrollingBackground(g);
    if (g.MusicOn) g.OptionsButton = MusicOnButton;
    const bool switchPressed = g.KeyHeld(KeySpace) && !g.InputLock;
    if (switchPressed) SwitchMusic(g, !g.MusicOn);
    g.BackBuffer().Blit(g.Pictures.Options, ButtonX, ButtonY, g.OptionsButton);
    LockStepCountFirst(g);
    if (g.KeyHeld(KeyEsc)) ReturnToMenu(g, g.OptionsActive);
}

// One screen line per file line, in capitals; no scrolling, so lines past the 38th are cut.
void HelpFrame(Game& g) {
    DrawScrollingBackground(g);
    for (std::size_t n = 0; n < g.HelpLines.size(); ++n) {
        g.SmallTextColumn = 1.0;
        g.SmallTextRow = static_cast<double>(n + 1);
        DrawSmallText(g, AnsiUpperCase(g.HelpLines[n]));
    }
    if (g.KeyHeld(KeyEsc)) ReturnToMenu(g, g.HelpActive);
}

void OtherGamesFrame(Game& g) {
    DrawScrollingBackground(g);
    for (int i = 0; i < OtherGamesShown; ++i) {
        const int y = OtherRowHeight * i + OtherTop;
        g.BackBuffer().Blit(g.Pictures.Other, OtherIconX, y,
                            {OtherIconWidth * i, 0, OtherIconWidth * (i + 1), OtherIconHeight});
        g.Display.DrawText(g.OtherGamesTexts[static_cast<std::size_t>(i)], OtherTextX, y + OtherTextDrop,
                           OtherGamesColour);
    }
    g.Display.DrawOutlinedText(FooterLines[0], 310, 550, FooterColour, FooterOutline);
    g.Display.DrawOutlinedText(FooterLines[1], 300, 570, FooterColour, FooterOutline);
    if (g.KeyHeld(KeyEsc)) ReturnToMenu(g, g.OtherGamesActive);
}

}  // namespace orvanta
