/*
 * Sets up a started game, lists the screens the benchmarks hold it on, and draws the bare frame
 * they are compared with. A screen is chosen by writing the game's flags directly, with no key
 * presses or menus. Because the benchmarks call the same function before the first frame and again
 * after each one, it must either restore one fixed state or let the screen move on within bounds.
 */
#include "Screens.h"

namespace orvanta::bench {

StartedGame::StartedGame(const std::string& dataFolder) {
    game.Files.DataFolder = dataFolder;
    form.FormCreate();
    game.IntroActive = 0;
}

const std::vector<BenchScreen>& BenchScreens() {
    static const std::vector<BenchScreen> screens = {
        {"IntroZoom",
         [](Game& g) {
             g.IntroActive = 1;
             g.IntroZoomDone = 0;
             // Pulled back to 200 only once past 390, so the zoom can move on between frames
             // instead of repeating one moment.
             if (g.IntroProgress > 390) g.IntroProgress = 200;
         }},
        {"IntroBreakUp",
         [](Game& g) {
             g.IntroActive = 1;
             g.IntroZoomDone = 1;
             g.IntroLeaving = 0;
             // Written afresh after each frame, so every measured frame starts from the same
             // moment.
             g.IntroProgress = 10.4;
         }},
        {"Menu", [](Game& g) { g.MenuActive = 1; }},
        {"HighScores", [](Game& g) { g.ScoresActive = 1; }},
        {"LoadLevel", [](Game& g) { g.LoadLevelActive = 1; }},
        {"Options", [](Game& g) { g.OptionsActive = 1; }},
        {"Help", [](Game& g) { g.HelpActive = 1; }},
        {"OtherGames", [](Game& g) { g.OtherGamesActive = 1; }},
        {"Banner",
         [](Game& g) {
             g.BannerActive = 1;
             g.GameOver = 1;
             g.BannerFrames = 100;
         }},
        {"Play",
         [](Game& g) {
             g.GameActive = 1;
             g.Dragon.Dying = 0;
             g.Lives = 3;
         }},
        // The dragon kept alive, or the game would end and this would time the high scores.
        {"PlayDuringLevelScroll",
         [](Game& g) {
             g.GameActive = 1;
             g.LevelScrolling = 1;
             g.Level = 1;
             g.Dragon.Dying = 0;
             g.Lives = 3;
             if (g.Playfield.X > 700) g.Playfield.X = 0;
         }},
    };
    return screens;
}

void BareFrame(Game& g) {
    NDX_Surface& back = g.BackBuffer();
    back.FillSurface(0);
    const NDX_Surface& picture = g.Pictures.FonMenu;
    back.Blit(picture, 0, 0, back.Bounds());
    // Covers the first copy with the same pixels: only its cost counts.
    back.Blit(picture, 0, 0, back.Bounds());
    g.Display.Flip();
}

}  // namespace orvanta::bench
