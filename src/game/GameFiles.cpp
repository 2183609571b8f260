/*
 * Turns the game's file names into real paths, sending the player's own files to PlayerFolder when
 * one is set.
 */
#include "game/GameFiles.h"

#include "kit/StringList.h"

namespace orvanta {

std::string GameFiles::PathOf(const std::string& gamePath) const {
    if (!PlayerFolder.empty())
        for (const char* name : PlayersFileNames)
            if (gamePath == std::string("data/") + name) return InFolder(PlayerFolder, name);
    // Without a PlayerFolder, data/pass.txt lands here too.
    return InFolder(DataFolder, gamePath);
}

std::string GameFiles::Shown(const std::string& gamePath) const {
    const std::string real = PathOf(gamePath);
    return real == InFolder(DataFolder, gamePath) ? gamePath : real;
}

}  // namespace orvanta
