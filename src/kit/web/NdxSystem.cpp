#include "kit/NdxSystem.h"

#include <emscripten/emscripten.h>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "kit/web/WebPage.h"

namespace orvanta {

namespace {

// Where the page unpacks the site's pictures, sounds and data, and where the player's own
// files are kept while the page is open (their lasting copy is in the browser's storage).
constexpr const char* kSiteFolder = "/game/";
constexpr const char* kPlayerFolder = "/player/";

// The page's process starts with every right masked, so a file written as a desktop writes it
// (mkstemp, then the mode the mask leaves) could not be read back; the usual mask instead.
const mode_t startingMask = ::umask(022);

}  // namespace

std::string ExecutableFolder() { return kSiteFolder; }

// The site is like an installed game: its data files are the shipped defaults, and the
// player's own files live elsewhere.
bool IsInstalledLayout(const std::string& /*dataFolder*/) { return true; }

std::string PlayerFolder() {
    static const bool restored = [] {
        std::error_code ec;
        std::filesystem::create_directories(kPlayerFolder, ec);
        orvanta_storage_restore(kPlayerFolder);
        return true;
    }();
    return restored ? kPlayerFolder : "";
}

bool PersistPlayerFile(const std::string& path, const std::string& content) {
    const std::string folder = kPlayerFolder;
    if (path.compare(0, folder.size(), folder) != 0) return true;
    return orvanta_storage_put(path.substr(folder.size()).c_str(), content.data(), static_cast<int>(content.size())) !=
           0;
}

bool OfferNewGame() {
    orvanta_page_ended();
    return true;
}

bool NewGameAsked() { return orvanta_page_new_game_asked() != 0; }

bool FileStillComing(const std::string& name) { return orvanta_file_coming(name.c_str()) != 0; }

void ShutdownKit() { orvanta_page_stopped(); }

namespace {

// The program's step, until it has ended.
bool (*programStep)() = nullptr;

}  // namespace

int DriveFrames(bool (*step)(), int (* /*exitCode*/)()) {
    programStep = step;
    orvanta_page_drive();
    return 0;
}

}  // namespace orvanta

// The page's animation frames call this for each frame due; 0 once the program has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int orvanta_step() {
    if (!orvanta::programStep) return 0;
    if (orvanta::programStep()) return 1;
    orvanta::programStep = nullptr;
    orvanta::ShutdownKit();
    return 0;
}
