#include <array>

#include "field/Sprite.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "play/Playfield.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

// menu.bmp: the plain items in the left column, the highlighted ones in the right, a row
// per item; the eighth row falls off the screen's bottom and is never selectable.
constexpr int MenuRows = 8;
constexpr int MenuRowHeight = 70;
constexpr int MenuItemWidth = 300;
constexpr int MenuLeft = 250;
constexpr int MenuTop = 60;

enum MenuItem { NewGame, HighScores, LoadLevel, Options, Help, OtherGames, Quit, MenuItems };

// The middle of item k's hit band, row k + 1 (see PointerInRow).
constexpr std::array<NDX_Point, MenuItems> ItemPoints = [] {
    std::array<NDX_Point, MenuItems> points{};
    for (int k = 0; k < MenuItems; ++k)
        points[static_cast<std::size_t>(k)] = {MenuLeft + MenuItemWidth / 2,
                                               MenuRowHeight * (k + 1) + MenuRowHeight / 2};
    return points;
}();

// Opens the screen of a clicked item; the lock keeps the click from acting again there.
void OpenScreen(Game& g, std::uint8_t& screenFlag) {
    g.InputLock = 1;
    g.MenuActive = 0;
    screenFlag = 1;
}

void ActOnItem(Game& g, int item) {
    switch (item) {
        case NewGame:
            OpenScreen(g, g.GameActive);
            g.Lives = 3;
            g.Score = 0;
            ResetLevel(g);
            BuildTileTable(g);
            break;
        case HighScores: OpenScreen(g, g.ScoresActive); break;
        case LoadLevel: OpenScreen(g, g.LoadLevelActive); break;
        case Options: OpenScreen(g, g.OptionsActive); break;
        case Help: OpenScreen(g, g.HelpActive); break;
        case OtherGames: OpenScreen(g, g.OtherGamesActive); break;
        case Quit:
            g.MenuActive = 0;
            g.QuitRequested = 1;
            break;
        default: break;
    }
}

// Row i's hit band is item i - 1, ten pixels below where that item is drawn; bounds are strict.
bool PointerInRow(const Game& g, int i) {
    return g.MouseX > MenuLeft && g.MouseX < MenuLeft + MenuItemWidth && g.MouseY > MenuRowHeight * i &&
           g.MouseY < MenuRowHeight * (i + 1) && g.MouseY > MenuRowHeight;
}

}  // namespace

// Each row is drawn before its hit test, so the highlight follows the pointer a frame late
// while the select sound comes in the frame of the move.
void MenuFrame(Game& g) {
    DrawScrollingBackground(g);
    for (int i = 0; i < MenuRows; ++i) {
        const int sourceLeft = i == g.HoveredItem ? MenuItemWidth : 0;
        g.BackBuffer().Blit(g.Pictures.Menu, MenuLeft, MenuRowHeight * i + MenuTop,
                            {sourceLeft, MenuRowHeight * i, sourceLeft + MenuItemWidth, MenuRowHeight * (i + 1)});
        if (!PointerInRow(g, i)) continue;
        g.HoveredItem = i - 1;
        if (g.HoveredItem != g.LastHoveredItem) {
            g.Sounds.MenuSelect.PlaySample();
            g.LastHoveredItem = g.HoveredItem;
        }
        // Clicks act whatever the lock.
        if (g.Input.LeftButtonPressed) {
            g.Sounds.MenuEnter.PlaySample();
            ActOnItem(g, g.HoveredItem);
        }
    }
    DrawCursor(g);
    if (g.KeyHeld(KeyEsc) && !g.InputLock) {
        g.MenuActive = 0;
        g.QuitRequested = 1;
    }
    LockStepTestFirst(g);
}

std::span<const NDX_Point> MenuItemPoints() { return ItemPoints; }

// The picture's top-left corner is the hot spot.
void DrawCursor(Game& g) {
    DrawSprite(g.BackBuffer(), g.Pictures.Cursor, g.MouseX, g.MouseY, {0, 0, CursorSize, CursorSize});
}

}  // namespace orvanta
