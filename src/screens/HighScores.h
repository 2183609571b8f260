#pragma once
// The high-score screen and its name entry.

#include <optional>

namespace orvanta {

// The most characters a name in the table holds.
inline constexpr int NameMaxLength = 10;

// The name rule, for the name entry and for every name from outside: the character the table
// keeps for a typed one, a small letter as its capital, the space and the codes 92 to 96 (\ ] ^
// _ `) as they are; nothing for any other, capitals and digits too.
std::optional<char> NameCharacter(char typed);

struct Game;

void ScoresFrame(Game& game);
// A typed character, from the window's key-press event.
void NameEntryKeyPress(Game& game, char c);

}  // namespace orvanta
