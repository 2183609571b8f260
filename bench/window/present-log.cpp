// Loaded into a game (LD_PRELOAD) by the window benches: writes when each SDL_RenderPresent
// returned, in nanoseconds of the monotonic clock, one line a present, to $PRESENT_LOG. The
// same for any build, so two builds are timed alike; the first present is the display's
// black one at start-up, present n the frame n.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::FILE* log = [] {
        const char* path = std::getenv("PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    real(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!log) return;
    std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(log);
}
