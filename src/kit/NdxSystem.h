#pragma once
// Process-wide set-up of the platform layer.
//
// A back end supplies every function here but FindDataFolder, IsInstalledBesideExecutable,
// AbsolutePath, CanCreateFile and LoopFrames, which are the kit's own. docs/backend.md lists
// what every back end supplies, header by header.

#include <string>

namespace orvanta {

// The folder that holds the running executable, ending with a separator ("" if unknown).
std::string ExecutableFolder();
// The folder holding images/, sounds/, music/ and data/: beside the executable (a build
// folder), or ../share/orvanta or ../share/games/orvanta from it (an installed game: the
// desktop's games/ or bin/, the hall's sbin/); the executable's folder when none holds them.
std::string FindDataFolder();
// True when the data folder is one of the installed places FindDataFolder looks in.
bool IsInstalledBesideExecutable(const std::string& dataFolder);
// True when the data folder holds the shipped defaults only, the player's files living
// elsewhere.
bool IsInstalledLayout(const std::string& dataFolder);
// The player's own folder for saved files ("" if there is none).
std::string PlayerFolder();
// The path made absolute, so that what is checked and reported names one place.
std::string AbsolutePath(const std::string& path);
// Whether a file could be made at path: its folder exists and the path is no folder itself.
// Nothing is created; a missing permission shows only when the file is opened.
bool CanCreateFile(const std::string& path);
// Where the platform keeps the player's files outside the process (a browser's storage), a
// file's new content goes there before the file is replaced; false if it was refused. The
// desktop keeps nothing elsewhere.
bool PersistPlayerFile(const std::string& path, const std::string& content);
// Where the game in a window has ended as the player asked: the desktop program ends (false);
// a page cannot end, so it shows that the game has ended and returns true: NewGameAsked()
// then says when the player starts a new one.
bool OfferNewGame();
bool NewGameAsked();
// Whether one of the game's files (named as the game names it, "images/menu.bmp") is still on
// its way: a page fetches most of them while the intro plays. Elsewhere every file is there.
bool FileStillComing(const std::string& name);
// Releases what the platform layer opened for the process.
void ShutdownKit();
// Runs the program: step once a frame until it returns false, then ShutdownKit. The desktop
// loops here (step waits for the display) and returns exitCode(); a page cannot wait, so it
// calls step from its own animation frames, at most 60 a second, and this returns at once.
int DriveFrames(bool (*step)(), int (*exitCode)());
// DriveFrames for a back end whose program may wait between frames: steps until false, then
// ShutdownKit, and returns exitCode().
int LoopFrames(bool (*step)(), int (*exitCode)());

}  // namespace orvanta
