#pragma once
// Where one game's files are. The game names them as they lie in its data folder
// ("images/fon.bmp", "data/pass.txt"); these are the real paths they are read from and
// written to.

#include <array>
#include <string>

namespace orvanta {

// The player's own files, in data/ or in the player's folder.
inline constexpr std::array<const char*, 2> PlayersFileNames = {"pass.txt", "scores.sco"};

struct GameFiles {
    // Holds images/, sounds/, music/ and data/; empty: the current folder.
    std::string DataFolder;
    // Keeps the player's pass.txt and scores.sco; empty: the data folder's data/.
    std::string PlayerFolder;

    std::string PathOf(const std::string& gamePath) const;
    // How messages name the file: as the game names it when it lies in the data folder, else
    // by its real path.
    std::string Shown(const std::string& gamePath) const;
};

}  // namespace orvanta
