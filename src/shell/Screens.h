#pragma once
// The screens around the play, each one frame of work run while its flag is set.

namespace orvanta {

struct Game;

void IntroFrame(Game& game);
void DrawScrollingBackground(Game& game);
void MenuFrame(Game& game);
void DrawCursor(Game& game);
void OptionsFrame(Game& game);
void HelpFrame(Game& game);
void OtherGamesFrame(Game& game);
void BannerFrame(Game& game);

}  // namespace orvanta
