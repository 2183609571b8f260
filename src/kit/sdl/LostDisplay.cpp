#include "kit/sdl/LostDisplay.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace orvanta {

namespace {
int EndNow(Display*) {
    static const char said[] = "orvanta: the connection to the display was lost\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, said, sizeof said - 1);
    _exit(1);
}
}  // namespace

void EndWhenTheDisplayIsLost() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL opened the X library itself; the game does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    if (auto set = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(x11, "XSetIOErrorHandler"))) set(EndNow);
    dlclose(x11);
}

}  // namespace orvanta
