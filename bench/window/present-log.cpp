// Loaded into a game (LD_PRELOAD) by the window benches: writes when each SDL_RenderPresent
// or SDL_UpdateWindowSurface (a picture put in the window's surface straight) returned, in
// nanoseconds of the monotonic clock, one line a present, to $PRESENT_LOG. The same for any
// build, so two builds are timed alike; the first present is the display's black one at
// start-up, present n the frame n. SDL's renderer updates the surface within the library,
// which does not come through here.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void Logged() {
    static std::FILE* log = [] {
        const char* path = std::getenv("PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!log) return;
    std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(log);
}

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    Logged();
}

extern "C" int SDL_UpdateWindowSurface(void* window) {
    using Update = int (*)(void*);
    static const auto real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = real(window);
    Logged();
    return result;
}
