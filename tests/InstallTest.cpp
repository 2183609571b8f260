// Where the player's files go when the game's own data folder is not theirs to write: an
// installed game (everything under one prefix) and a game whose data folder is read-only both
// keep the level codes and scores in the player's own folder, started from the shipped files.
// Both run the real binary, so the data folder is found and settled as a player's start does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DataFileBytes.h"
#include "Harness.h"
#include "Unprivileged.h"
#include "shell/Constants.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

struct PlayerFolderCase {
    const char* Name;
    bool Installed;  // otherwise run from a copy of the build's folder whose data/ is read-only
};

void PrintTo(const PlayerFolderCase& c, std::ostream* out) { *out << c.Name; }

class PlayerFolder : public ::testing::TestWithParam<PlayerFolderCase> {};

const fs::perms Everyone = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;

TEST_P(PlayerFolder, HoldsThePlayersFilesCopiedFromTheShippedOnesWhichStayAsTheyWere) {
    DataDir scratch;  // the read-only game's folder, and room for the rest
    const fs::path home = scratch.Path() / "home";
    std::string game = GameBinary(), dataDir, wrapper;
    fs::path shipped = scratch.Path() / "data";
    if (GetParam().Installed) {
        const fs::path prefix = scratch.Path() / "prefix";
        const std::string install = std::string(CMAKE_COMMAND_PATH) + " --install '" + BuildDir().string() +
                                    "' --prefix '" + prefix.string() + "' >/dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0);
        for (const char* file : {"bin/orvanta", "share/applications/orvanta.desktop", "share/orvanta/images/dragon.bmp",
                                 "share/orvanta/sounds/bonus.wav", "share/orvanta/music/1.mid", "share/orvanta/data/help.dat",
                                 "share/orvanta/data/pass.txt", "share/orvanta/data/scores.sco",
                                 "share/pixmaps/orvanta.xpm"})
            EXPECT_TRUE(fs::exists(prefix / file)) << file;
        game = (prefix / "bin" / "orvanta").string();
        shipped = prefix / "share" / "orvanta" / "data";
    } else {
        if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
        dataDir = " --data-dir '" + scratch.Path().string() + "'";
        OpenToOtherUsers(scratch);
        wrapper = WherePermissionsCount();
        fs::permissions(shipped, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const std::string shippedCodes = ReadBytes(shipped / "pass.txt"), shippedScores = ReadBytes(shipped / "scores.sco");

    // A table whose only entry the first game's score beats, so Enter writes the file.
    fs::create_directories(home / "orvanta");
    std::ofstream(home / "orvanta" / "scores.sco", std::ios::binary) << Scrambled("NOBODY|-1") << "\r\n";
    for (const fs::path& p : {home, home / "orvanta", home / "orvanta" / "scores.sco"})
        fs::permissions(p, Everyone, fs::perm_options::add);

    // Through the menu to the high scores (item 1), where the score 0 is placed; Enter stores it.
    const fs::path script = scratch.Path() / "input.txt";
    std::ofstream(script) << SkipIntro().Mouse(190, 300, 160).Click(200, 300, 160).Press(230, KeyEnter).Text();
    const std::string run = "XDG_DATA_HOME='" + home.string() + "' " + wrapper + " '" + game + "'" + dataDir +
                            " --headless --frames 240 --input '" + script.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    // The first start copied the shipped level codes; the scores written are the player's own.
    EXPECT_EQ(ReadBytes(home / "orvanta" / "pass.txt"), shippedCodes);
    EXPECT_EQ(ReadBytes(home / "orvanta" / "scores.sco"), Scrambled("|0") + "\r\n");
    EXPECT_EQ(ReadBytes(shipped / "pass.txt"), shippedCodes);
    EXPECT_EQ(ReadBytes(shipped / "scores.sco"), shippedScores);
}

INSTANTIATE_TEST_SUITE_P(Games, PlayerFolder,
                         ::testing::Values(PlayerFolderCase{"Installed", true}, PlayerFolderCase{"ReadOnlyDataFolder", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvanta::test
