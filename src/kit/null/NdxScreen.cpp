// The null back end's display: the back buffer only; a flip shows nothing and nothing waits.

#include "kit/NdxScreen.h"

namespace orvanta {

struct NDX_Screen::Output {};

NDX_Screen::NDX_Screen() = default;

NDX_Screen::~NDX_Screen() { DestroyDisplay(); }

bool NDX_Screen::CreateDisplay(NDX_Window* window, int width, int height, int /*bitsPerPixel*/,
                               const std::string& dataFolder) {
    BackBuffer.Create(width, height);
    text_.Open(TextPointSize, dataFolder);
    return window == nullptr;
}

void NDX_Screen::DestroyDisplay() { text_.Close(); }

void NDX_Screen::WaitForFrame() {}

void NDX_Screen::Flip() {}

}  // namespace orvanta
