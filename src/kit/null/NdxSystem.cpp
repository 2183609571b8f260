// The null back end's process: the data folder is found as the desktop finds it (or given on
// the command line), and the player's files stay in it, there being no player's folder.

#include "kit/NdxSystem.h"

#include <filesystem>
#include <system_error>

namespace orvanta {

std::string ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return exe.parent_path().string() + "/";
}

bool IsInstalledLayout(const std::string& dataFolder) { return IsInstalledBesideExecutable(dataFolder); }

std::string PlayerFolder() { return ""; }

bool PersistPlayerFile(const std::string& /*path*/, const std::string& /*content*/) { return true; }

bool OfferNewGame() { return false; }

bool NewGameAsked() { return false; }

bool FileStillComing(const std::string& /*name*/) { return false; }

void ShutdownKit() {}

int DriveFrames(bool (*step)(), int (*exitCode)()) { return LoopFrames(step, exitCode); }

}  // namespace orvanta
