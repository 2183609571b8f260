#pragma once
// The SDL side of the window, for the display that draws into it.

#include <SDL.h>

#include "kit/NdxWindow.h"

namespace orvanta {

struct NDX_Window::Platform {
    SDL_Window* Window = nullptr;
    SDL_GameController* Pad = nullptr;
};

}  // namespace orvanta
