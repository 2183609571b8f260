/*
 * Decides whether the player's files stay in the shipped data folder or go to the player's own.
 * The shipped folder is taken if the layout is not an installed one and a trial write succeeds,
 * and also when there is no own folder to use. Otherwise files not yet there are copied over and
 * their data/ names redirected.
 */
#include "shell/PlayerFiles.h"

#include <filesystem>
#include <fstream>

#include "kit/NdxSystem.h"
#include "kit/StringList.h"
#include "shell/Settings.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerFiles[] = {"pass.txt", "scores.sco"};

bool CanWriteInto(const fs::path& folder) {
    const fs::path probe = folder / ".orvanta-write-test";
    {
        // The inner block closes the probe before it is removed; Windows by default refuses to
        // delete an open file.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'x') || !out.flush()) return false;
    }
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

}  // namespace

PlayerFilePlaces ChoosePlayerFileFolder(const std::string& dataFolder) {
    const fs::path shipped = fs::path(dataFolder) / "data";
    const PlayerFilePlaces beside{shipped.string(), (fs::path(dataFolder) / SettingsFileName).string()};
    if (!IsInstalledLayout(dataFolder) && CanWriteInto(shipped)) return beside;
    const std::string own = PlayerFolder();
    if (own.empty()) return beside;
    // With an error_code a failed check or copy does not throw, and the loop goes on.
    std::error_code ec;
    for (const char* name : kPlayerFiles) {
        const fs::path mine = fs::path(own) / name;
        // First start: begin with the shipped table and level 1's code.
        if (!fs::exists(mine, ec)) fs::copy_file(shipped / name, mine, ec);
        RedirectFile(std::string("data/") + name, mine.string());
    }
    return {own, (fs::path(own) / SettingsFileName).string()};
}

}  // namespace orvanta
