#include "game/GameFiles.h"

#include "kit/StringList.h"

namespace orvanta {

namespace {

constexpr const char* PlayersFiles[] = {"data/pass.txt", "data/scores.sco"};
constexpr std::size_t DataPrefix = sizeof("data/") - 1;

}  // namespace

std::string GameFiles::PathOf(const std::string& gamePath) const {
    if (!PlayerFolder.empty())
        for (const char* own : PlayersFiles)
            if (gamePath == own) return InFolder(PlayerFolder, gamePath.substr(DataPrefix));
    return InFolder(DataFolder, gamePath);
}

std::string GameFiles::Shown(const std::string& gamePath) const {
    const std::string real = PathOf(gamePath);
    return real == InFolder(DataFolder, gamePath) ? gamePath : real;
}

}  // namespace orvanta
