#pragma once
// The SDL side of the window, for the display that draws into it.

#include <SDL.h>

#include "kit/NdxWindow.h"

namespace orvanta {

struct NDX_Window::Platform {
    SDL_Window* Window = nullptr;
    SDL_GameController* Pad = nullptr;
};

// The DirectInput scan code of an SDL scan code, 0 for keys the game has no code for.
int DirectInputScanCode(int sdlScanCode);

}  // namespace orvanta
