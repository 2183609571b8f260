#pragma once

namespace orvanta {

struct Game;

// Seeds the random generator from the calendar time, draws the track and plays it.
void PickMusic(Game& game);
// The first step of every frame: the music is picked again every MusicPeriod + 2 frames.
void MusicStep(Game& game);

}  // namespace orvanta
