// Loaded into the game (LD_PRELOAD) by window-play-test.sh: appends the path of every file
// opened with fopen, as the MIDI synthesiser opens its sound font, to $OPEN_LOG, with the
// thread that opened it: "main" (the game's own, which runs the frames) or "other".

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" std::FILE* fopen(const char* path, const char* mode) {
    using Open = std::FILE* (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    if (const char* log = std::getenv("OPEN_LOG"); log && path) {
        if (std::FILE* out = real(log, "a")) {
            std::fprintf(out, "%s %s\n", path, gettid() == getpid() ? "main" : "other");
            std::fclose(out);
        }
    }
    return real(path, mode);
}
