/*
 * Starts a track and counts frames until the next pick.
 */
#include "game/Music.h"

#include <string>

#include "game/Game.h"

namespace orvanta {

void PickMusic(Game& g) {
    // Rand is shared, so this restarts the whole game's random sequence.
    g.Rand.Seed(static_cast<std::uint32_t>(g.CalendarTime()));
    const int track = g.Rand.Next() % MusicTrackCount + 1;
    g.Music.SetMusicFile("music/" + std::to_string(track) + ".mid");
    g.Music.PlayMusic();
}

void MusicStep(Game& g) {
    // With music off the count keeps growing, so switching on late picks at the next step.
    if (g.MusicFrames > MusicPeriod && g.MusicOn) {
        g.MusicFrames = 0;
        PickMusic(g);
    } else {
        ++g.MusicFrames;
    }
}

}  // namespace orvanta
