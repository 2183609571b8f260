#include "progress/PlayerFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "game/GameFiles.h"
#include "kit/NdxSystem.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// Whether the game may write there: permission and a file system mounted for writing. A full
// disk does not count, as the player's files stay where they are and a write that fails later
// is reported as any is. The probe is an empty file of a name of its own, removed at once.
bool MayWriteInto(const fs::path& folder) {
    // Left behind by earlier versions, which wrote a byte to find out.
    std::error_code ec;
    const fs::path oldProbe = folder / ".orvanta-write-test";
    if (fs::is_regular_file(oldProbe, ec) && fs::file_size(oldProbe, ec) <= 1) fs::remove(oldProbe, ec);

    std::string probe = (folder / ".orvanta-write-test.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return errno != EACCES && errno != EPERM && errno != EROFS && errno != ENOENT && errno != ENOTDIR;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

PlayerFilePlaces ChoosePlayerFileFolder(const std::string& dataFolder) {
    const fs::path shipped = fs::path(dataFolder) / "data";
    PlayerFilePlaces beside{shipped.string(), (fs::path(dataFolder) / SettingsFileName).string()};
    if (!IsInstalledLayout(dataFolder) && MayWriteInto(shipped)) return beside;
    const std::string own = PlayerFolder();
    if (own.empty()) return beside;
    std::error_code ec;
    for (const char* name : PlayersFileNames) {
        const fs::path mine = fs::path(own) / name;
        // First start: begin with the shipped table and level 1's code.
        if (!fs::exists(mine, ec)) fs::copy_file(shipped / name, mine, ec);
    }
    return {own, (fs::path(own) / SettingsFileName).string()};
}

}  // namespace orvanta
