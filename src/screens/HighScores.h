#pragma once
// The high-score screen and its name entry.

namespace orvanta {

struct Game;

void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
