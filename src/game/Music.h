#pragma once
// The music and the random generator: picking a track seeds the generator from the calendar
// time, at start-up and again every period.

namespace orvanta {

struct Game;

// Seeds the random generator from the calendar time, draws the track and plays it.
void PickMusic(Game& game);
// The first step of every frame: the music is picked again every MusicPeriod + 2 frames.
void MusicStep(Game& game);

}  // namespace orvanta
