/*
 * Finds the program's and the player's folders through SDL and ends SDL at shutdown, while saving,
 * new-game offers and late files get fixed answers.
 */
#include "kit/NdxSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace orvanta {

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    // Copied because SDL allocated the text and SDL_free releases it.
    std::string folder = base;
    SDL_free(base);
    return folder;
}

bool IsInstalledLayout(const std::string& dataFolder) { return IsInstalledBesideExecutable(dataFolder); }

std::string PlayerFolder() {
    char* path = SDL_GetPrefPath("", "orvanta");
    if (!path) return "";
    std::string folder = path;
    SDL_free(path);
    return folder;
}

bool PersistPlayerFile(const std::string& /*path*/, const std::string& /*content*/) { return true; }

bool OfferNewGame() { return false; }

bool NewGameAsked() { return false; }

bool FileStillComing(const std::string& /*name*/) { return false; }

int DriveFrames(bool (*step)(), int (*exitCode)()) { return LoopFrames(step, exitCode); }

void ShutdownKit() {
    // SDL_ttf is closed before SDL itself, and only when it was started.
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

}  // namespace orvanta
