#pragma once
// Pausing play: P, the Pause key or the pad's Start. The frame driver runs a paused frame
// instead of the screens: input is polled, the picture stays, dimmed, with PAUSED across it.

namespace orvanta {

struct Game;

// After a frame's poll: a press of a pause key during play asks for the pause to start or
// end from the next frame.
void NotePausePress(Game& game);

// At the start of a frame: starts or ends the pause that was asked for. Starting dims the
// last picture and writes PAUSED over it.
void StartOrEndPause(Game& game);

// Ends the pause at once (Esc while paused ends the game as in play); the pointer's moves
// made meanwhile take effect.
void EndPause(Game& game);

// A pointer move from the window: taken now, or, while paused, at the pause's end.
void MovePointer(Game& game, int x, int y);

}  // namespace orvanta
