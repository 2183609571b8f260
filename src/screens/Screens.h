#pragma once
// The screens around the play, each one frame of work run while its flag is set.

#include <span>

#include "kit/NdxWindow.h"

namespace orvanta {

struct Game;

void IntroFrame(Game& game);
// Whether the intro's next frame hands over to the menu (and so runs the menu's too).
bool IntroEndsNextFrame(const Game& game);
void DrawScrollingBackground(Game& game);
void MenuFrame(Game& game);
// A point inside each item's hit band, top to bottom, for the keys that move the pointer.
std::span<const NDX_Point> MenuItemPoints();
void DrawCursor(Game& game);
void OptionsFrame(Game& game);
// The options screen's music switch, without the press: the music stops, or plays again from
// its start, and the screen's button shows which.
void SetMusicSwitch(Game& game, bool on);
void HelpFrame(Game& game);
void OtherGamesFrame(Game& game);
void BannerFrame(Game& game);

}  // namespace orvanta
