// Where the player's files go when the game's own data folder is not theirs to write: an
// installed game (everything under one prefix, in either install layout) and a game whose data
// folder is read-only both keep the level codes and scores in the player's own folder, started
// from the shipped files. All run the real binary, so the data folder is found and settled as a
// player's start does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DataFileBytes.h"
#include "Harness.h"
#include "Unprivileged.h"
#include "game/Constants.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk; 0 x 0 when the file is no PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {big32(16), big32(20)};
}

// cmake --install lays the game out under bin/ and share/orvanta, with its desktop entry, icons,
// manual page and metadata; returns the prefix. Every install regenerates the build folder's
// shipped data, so tests run in parallel take turns at it.
fs::path InstallUnder(const fs::path& prefix) {
    const std::string install = "flock '" + (BuildDir() / "install.lock").string() + "' " + CMAKE_COMMAND_PATH +
                                " --install '" + BuildDir().string() + "' --prefix '" + prefix.string() +
                                "' >/dev/null";
    EXPECT_EQ(std::system(install.c_str()), 0);
    for (const char* file :
         {"bin/orvanta", "share/applications/orvanta.desktop", "share/orvanta/images/dragon.bmp",
          "share/orvanta/sounds/bonus.wav", "share/orvanta/music/1.mid", "share/orvanta/data/help.dat",
          "share/orvanta/data/pass.txt", "share/orvanta/data/scores.sco", "share/pixmaps/orvanta.xpm",
          "share/man/man6/orvanta.6", "share/metainfo/example.orvanta.Orvanta.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    for (unsigned size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / name / "apps/orvanta.png"), std::make_pair(size, size))
            << name;
    }
    return prefix;
}

enum class Layout { Installed, InstalledForGames, ReadOnlyDataFolder };

struct PlayerFolderCase {
    const char* Name;
    Layout Where;
};

void PrintTo(const PlayerFolderCase& c, std::ostream* out) { *out << c.Name; }

class PlayerFolder : public ::testing::TestWithParam<PlayerFolderCase> {};

const fs::perms Everyone = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;

TEST_P(PlayerFolder, HoldsThePlayersFilesCopiedFromTheShippedOnesWhichStayAsTheyWere) {
    DataDir scratch;  // the read-only game's folder, and room for the rest
    const fs::path home = scratch.Path() / "home";
    std::string game = GameBinary(), dataDir, wrapper;
    fs::path shipped = scratch.Path() / "data";
    if (GetParam().Where == Layout::ReadOnlyDataFolder) {
        if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
        dataDir = " --data-dir '" + scratch.Path().string() + "'";
        OpenToOtherUsers(scratch);
        wrapper = WherePermissionsCount();
        fs::permissions(shipped, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    } else {
        const fs::path prefix = InstallUnder(scratch.Path() / "prefix");
        fs::path bin = prefix / "bin", share = prefix / "share" / "orvanta";
        // Debian's layout for games differs only in these two folders, so moving them gives it.
        if (GetParam().Where == Layout::InstalledForGames) {
            fs::create_directories(prefix / "share" / "games");
            fs::rename(bin, prefix / "games");
            fs::rename(share, prefix / "share" / "games" / "orvanta");
            bin = prefix / "games";
            share = prefix / "share" / "games" / "orvanta";
        }
        game = (bin / "orvanta").string();
        shipped = share / "data";
    }
    const std::string shippedCodes = ReadBytes(shipped / "pass.txt"), shippedScores = ReadBytes(shipped / "scores.sco");

    // A table whose only entry the first game's score beats, so Enter writes the file.
    fs::create_directories(home / "orvanta");
    std::ofstream(home / "orvanta" / "scores.sco", std::ios::binary) << Scrambled("NOBODY|-1") << "\r\n";
    for (const fs::path& p : {home, home / "orvanta", home / "orvanta" / "scores.sco"})
        fs::permissions(p, Everyone, fs::perm_options::add);

    // Through the menu to the high scores (item 1), where the score 0 is placed; Enter stores it.
    const fs::path script = scratch.Path() / "input.txt";
    const fs::path errors = scratch.Path() / "stderr.txt";
    std::ofstream(script) << SkipIntro().Mouse(190, 300, 160).Click(200, 300, 160).Press(230, KeyEnter).Text();
    const std::string run = "XDG_DATA_HOME='" + home.string() + "' " + wrapper + " '" + game + "'" + dataDir +
                            " --headless --frames 240 --input '" + script.string() + "' 2>'" + errors.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    EXPECT_EQ(ReadBytes(errors), "");  // every data file was found

    // The first start copied the shipped level codes; the scores written are the player's own.
    EXPECT_EQ(ReadBytes(home / "orvanta" / "pass.txt"), shippedCodes);
    EXPECT_EQ(ReadBytes(home / "orvanta" / "scores.sco"), Scrambled("|0") + "\r\n");
    EXPECT_EQ(ReadBytes(shipped / "pass.txt"), shippedCodes);
    EXPECT_EQ(ReadBytes(shipped / "scores.sco"), shippedScores);
}

INSTANTIATE_TEST_SUITE_P(Games, PlayerFolder,
                         ::testing::Values(PlayerFolderCase{"Installed", Layout::Installed},
                                           PlayerFolderCase{"InstalledForGames", Layout::InstalledForGames},
                                           PlayerFolderCase{"ReadOnlyDataFolder", Layout::ReadOnlyDataFolder}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

}  // namespace
}  // namespace orvanta::test
