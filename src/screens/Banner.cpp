#include <string>

#include "game/Game.h"
#include "play/Playfield.h"
#include "screens/Screens.h"
#include "text/BitmapFont.h"

namespace orvanta {

namespace {

constexpr int BannerDuration = 200;

// Later rules win: the end line after the last level beats GAME OVER, which beats the level.
std::string ChooseBannerText(const Game& g, std::string current) {
    if (g.GameWon) current = "LEVEL: " + std::to_string(g.Level);
    if (g.GameOver) current = "GAME OVER";
    if (g.Level >= LevelCount) current = "WELL DONE, BRAVE DRAGON !";
    return current;
}

void EndBanner(Game& g) {
    g.BannerActive = 0;
    g.GameActive = 0;
    g.ScoresActive = 1;
    g.BannerFrames = 0;
}

}  // namespace

// The end of a game: one centred line for 201 frames, then the high-score screen. The text is
// chosen after the banner may have ended, so its last frame already shows the reset level.
void BannerFrame(Game& g) {
    ++g.BannerFrames;
    DrawScrollingBackground(g);
    if (!g.BannerSoundPlayed) {
        g.Sounds.Splash.PlaySample();
        g.BannerSoundPlayed = 1;
    }
    if (g.BannerFrames > BannerDuration && g.GameWon && g.Level >= LevelCount) {
        EndBanner(g);
        g.Level = 1;
        ResetLevel(g);
        BuildTileTable(g);
    }
    // GameOver may still be set from an earlier lost game; a won game's end above has already
    // put BannerFrames back to 0, so this does not run after it.
    if (g.BannerFrames > BannerDuration && g.GameOver) {
        EndBanner(g);
        g.Lives = 3;
        g.Level = 1;
    }
    g.BannerText = ChooseBannerText(g, g.BannerText);
    g.LargeTextColumn = CentredLargeTextColumn(g.BannerText.size());
    g.LargeTextRow = CentredLargeTextRow();
    DrawLargeText(g, g.BannerText);
}

}  // namespace orvanta
