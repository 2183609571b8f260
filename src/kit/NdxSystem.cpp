#include "kit/NdxSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <system_error>

namespace orvanta {

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

bool ChangeFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    return !ec;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

void ShutdownKit() {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

}  // namespace orvanta
