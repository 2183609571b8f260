/*
 * Finds the game's data relative to the executable, answers questions about paths and runs the
 * frame loop. The file system queries here take an error_code, so a missing folder gives a plain
 * answer instead of an exception.
 */
#include "kit/NdxSystem.h"

#include <filesystem>
#include <system_error>

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// Where an installed game's data lies, seen from its executable's folder: bin/ beside
// share/orvanta, or a Debian-style games/ (or sbin/) beside share/games/orvanta.
constexpr const char* InstalledDataFolders[] = {"../share/orvanta", "../share/games/orvanta"};

}  // namespace

std::string FindDataFolder() {
    std::string exe = ExecutableFolder();
    std::error_code ec;
    if (exe.empty() || fs::is_directory(fs::path(exe) / "images", ec)) return exe;
    for (const char* relative : InstalledDataFolders) {
        const fs::path installed = fs::path(exe) / relative;
        // The canonical path has no closing slash, so one is added: /usr/bin leads to
        // /usr/share/orvanta/.
        if (fs::is_directory(installed / "images", ec)) return fs::weakly_canonical(installed, ec).string() + "/";
    }
    return exe;
}

bool IsInstalledBesideExecutable(const std::string& dataFolder) {
    std::error_code ec;
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return false;
    for (const char* relative : InstalledDataFolders)
        if (fs::equivalent(fs::path(exe) / relative, fs::path(dataFolder), ec)) return true;
    return false;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

int LoopFrames(bool (*step)(), int (*exitCode)()) {
    while (step()) {
    }
    // The kit is shut down before exitCode is asked, so exitCode must not need it running.
    ShutdownKit();
    return exitCode();
}

bool CanCreateFile(const std::string& path) {
    std::error_code ec;
    const fs::path file = fs::absolute(path, ec);
    // Nothing is created: the parent must be a folder and the name not one. Making the path
    // absolute first gives a bare file name a parent to test.
    return !ec && fs::is_directory(file.parent_path(), ec) && !fs::is_directory(file, ec);
}

}  // namespace orvanta
