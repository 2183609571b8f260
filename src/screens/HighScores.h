#pragma once
// The high-score screen and its name entry.

namespace orvanta {

// The most characters a name in the table holds.
inline constexpr int NameMaxLength = 10;

struct Game;

void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
