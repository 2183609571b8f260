/*
 * Settles a run's paths before anything is written: the data folder, the player's folder and
 * settings file, and each requested output file. Failures come back as false with a one-line
 * error, in which file and folder names have passed through Printable.
 */
#include "app/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "game/GameFiles.h"
#include "kit/NdxSystem.h"
#include "kit/Printable.h"
#include "progress/PlayerFiles.h"

namespace orvanta {

namespace fs = std::filesystem;

bool FindGameFiles(const Options& o, GameFiles& files, std::string& error, std::string* settingsFile) {
    const std::string folder = o.DataDir.empty() ? FindDataFolder() : AbsolutePath(o.DataDir);
    std::error_code ec;
    // An empty folder skips this test and stands as "." when the player's folder is chosen, while
    // DataFolder stays empty. files is filled in only once the test has passed.
    if (!folder.empty() && (!fs::is_directory(folder, ec) || ::access(folder.c_str(), X_OK) != 0)) {
        error = "cannot enter data folder " + Printable(o.DataDir, 200);
        return false;
    }
    const PlayerFilePlaces places = ChoosePlayerFileFolder(folder.empty() ? "." : folder);
    files.DataFolder = folder;
    files.PlayerFolder = places.Folder;
    if (settingsFile) *settingsFile = places.SettingsFile;
    return true;
}

namespace {

// Why the file could not be written, or nothing. Only asks the system: nothing is made yet.
std::optional<std::string> WhyNotWritable(const std::string& path, bool onlyItsPlace) {
    if (!CanCreateFile(path)) return "no such folder, or a folder stands there";
    if (onlyItsPlace) return std::nullopt;
    const std::string folder = fs::path(path).parent_path().string();
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    // An existing file needs write permission itself; a new one needs write and search permission
    // on its folder. errno must be read straight after the failed access, before another call can
    // change it.
    if (::access(exists ? path.c_str() : folder.c_str(), exists ? W_OK : W_OK | X_OK) != 0) return SystemReason(errno);
    return std::nullopt;
}

}  // namespace

bool PlanOutputFile(const std::string& requested, const std::string& what, std::string& path, std::string& error,
                    bool onlyItsPlace) {
    path = AbsolutePath(requested);
    const auto why = WhyNotWritable(path, onlyItsPlace);
    if (!why) return true;
    error = OutputFailure(what, requested, *why);
    return false;
}

std::string OutputFailure(const std::string& what, const std::string& file, const std::string& why) {
    return "cannot write " + what + " " + Printable(file, 200) + ": " + Printable(why, 200);
}

}  // namespace orvanta
