/*
 * Settles paths at start-up: it changes into the data folder, places the player's files and tests
 * output files before they are needed.
 */
#include "shell/DataFolder.h"

#include "kit/NdxSystem.h"
#include "shell/CommandLine.h"
#include "shell/PlayerFiles.h"

namespace orvanta {

bool EnterDataFolder(const Options& o, std::string& error, std::string* settingsFile) {
    const std::string folder = o.DataDir.empty() ? FindDataFolder() : AbsolutePath(o.DataDir);
    if (!folder.empty() && !ChangeFolder(folder)) {
        error = "cannot enter data folder " + o.DataDir;
        return false;
    }
    // With no folder found, the run stays in the current one and still succeeds.
    const PlayerFilePlaces places = ChoosePlayerFileFolder(folder.empty() ? "." : folder);
    if (settingsFile) *settingsFile = places.SettingsFile;
    return true;
}

bool PlanOutputFile(const std::string& requested, const std::string& what, std::string& path, std::string& error) {
    // Made absolute so that a later change of folder cannot redirect it.
    path = AbsolutePath(requested);
    if (CanCreateFile(path)) return true;
    error = "cannot write " + what + " " + requested;
    return false;
}

}  // namespace orvanta
