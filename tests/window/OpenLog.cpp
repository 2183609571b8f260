// Loaded into the game (LD_PRELOAD) by window-play-test.sh: appends the path of every file
// opened with fopen, as the MIDI synthesiser opens its sound font, to $OPEN_LOG.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" std::FILE* fopen(const char* path, const char* mode) {
    using Open = std::FILE* (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    if (const char* log = std::getenv("OPEN_LOG"); log && path) {
        if (std::FILE* out = real(log, "a")) {
            std::fprintf(out, "%s\n", path);
            std::fclose(out);
        }
    }
    return real(path, mode);
}
