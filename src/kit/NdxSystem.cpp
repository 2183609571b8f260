/*
 * Path helpers that take filesystem errors through an error_code, and a blocking frame loop that
 * shuts the kit down before asking for the exit code.
 */
#include "kit/NdxSystem.h"

#include <filesystem>
#include <system_error>

namespace orvanta {

namespace fs = std::filesystem;

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

int LoopFrames(bool (*step)(), int (*exitCode)()) {
    while (step()) {
    }
    ShutdownKit();
    return exitCode();
}

bool CanCreateFile(const std::string& path) {
    std::error_code ec;
    // Made absolute first, so a bare file name has the current folder as its parent.
    const fs::path file = fs::absolute(path, ec);
    return !ec && fs::is_directory(file.parent_path(), ec) && !fs::is_directory(file, ec);
}

}  // namespace orvanta
