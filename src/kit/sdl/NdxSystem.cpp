#include "kit/NdxSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <system_error>

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// Where an installed game's data lies, seen from its executable's folder: bin/ beside
// share/orvanta, or a Debian-style games/ beside share/games/orvanta.
constexpr const char* kInstalledDataFolders[] = {"../share/orvanta", "../share/games/orvanta"};

}  // namespace

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

std::string FindDataFolder() {
    std::string exe = ExecutableFolder();
    std::error_code ec;
    if (exe.empty() || fs::is_directory(fs::path(exe) / "images", ec)) return exe;
    for (const char* relative : kInstalledDataFolders) {
        const fs::path installed = fs::path(exe) / relative;
        if (fs::is_directory(installed / "images", ec)) return fs::weakly_canonical(installed, ec).string() + "/";
    }
    return exe;
}

bool IsInstalledLayout(const std::string& dataFolder) {
    std::error_code ec;
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return false;
    for (const char* relative : kInstalledDataFolders)
        if (fs::equivalent(fs::path(exe) / relative, fs::path(dataFolder), ec)) return true;
    return false;
}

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

int DriveFrames(bool (*step)(), int (*exitCode)()) { return LoopFrames(step, exitCode); }

void ShutdownKit() {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

}  // namespace orvanta
