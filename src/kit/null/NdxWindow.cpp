// The null back end: no window system at all. Headless runs never make a window, and a window
// asked for is refused, so the program says so and ends.

#include "kit/NdxWindow.h"

namespace orvanta {

struct NDX_Window::Platform {};

NDX_Window::NDX_Window() : platform_(std::make_unique<Platform>()) {}

NDX_Window::~NDX_Window() = default;

bool NDX_Window::Create(const std::string& /*caption*/, bool /*windowed*/, int /*width*/, int /*height*/) {
    return false;
}

void NDX_Window::Close() {}

void NDX_Window::ToggleFullScreen() {}

void NDX_Window::SetScaling(Scaling scaling) { scaling_ = scaling; }

void NDX_Window::ProcessMessages(NDX_WindowEvents& /*handlers*/, NDX_Input& /*input*/) {}

void NDX_Window::WaitMessages(NDX_WindowEvents& /*handlers*/, NDX_Input& /*input*/) {}

void NDX_Window::Dispatch(const void* /*event*/, NDX_WindowEvents& /*handlers*/, NDX_Input& /*input*/) {}

void NDX_Window::ShowCursor(bool /*visible*/) {}

void NDX_Window::ShowMessage(const std::string& /*caption*/, const std::string& /*text*/,
                             const NDX_Window* /*parent*/) {}

}  // namespace orvanta
