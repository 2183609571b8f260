// An installed game: everything under one prefix, the player's files in the player's own folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DataFileBytes.h"
#include "Harness.h"
#include "shell/Constants.h"
#include "text/GameCodes.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheGameUnderThePrefixAndKeepsPlayerFilesInThePlayersFolder) {
    DataDir scratch;  // only for its temporary folder
    const fs::path prefix = scratch.Path() / "prefix";
    const fs::path home = scratch.Path() / "home";
    const std::string install = std::string(CMAKE_COMMAND_PATH) + " --install '" + BuildDir().string() +
                                "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path shared = prefix / "share" / "orvanta";
    for (const char* file : {"bin/orvanta", "share/applications/orvanta.desktop", "share/orvanta/images/dragon.bmp",
                             "share/orvanta/sounds/bonus.wav", "share/orvanta/music/1.mid", "share/orvanta/data/help.dat",
                             "share/orvanta/data/pass.txt", "share/orvanta/data/scores.sco",
                             "share/pixmaps/orvanta.xpm"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    const std::string shippedScores = ReadBytes(shared / "data" / "scores.sco");

    // A table whose only entry the first game's score beats, so Enter writes the file.
    fs::create_directories(home / "orvanta");
    std::ofstream(home / "orvanta" / "scores.sco", std::ios::binary) << Scrambled("NOBODY|-1") << "\r\n";

    const fs::path state = scratch.Path() / "state.jsonl";
    const fs::path script = scratch.Path() / "input.txt";
    // Through the menu to the high scores (item 1), where the score 0 is placed; Enter stores it.
    std::ofstream(script) << SkipIntro().Mouse(190, 300, 160).Click(200, 300, 160).Press(230, KeyEnter).Text();
    const std::string run = "XDG_DATA_HOME='" + home.string() + "' '" + (prefix / "bin" / "orvanta").string() +
                            "' --headless --frames 240 --input '" + script.string() + "' --state '" + state.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);

    // The first start copied the shipped level codes; the scores written are the player's own.
    EXPECT_EQ(ReadBytes(home / "orvanta" / "pass.txt"), ReadBytes(shared / "data" / "pass.txt"));
    EXPECT_EQ(ReadBytes(home / "orvanta" / "scores.sco"), Scrambled("|0") + "\r\n");
    EXPECT_EQ(ReadBytes(shared / "data" / "scores.sco"), shippedScores);
}

}  // namespace
}  // namespace orvanta::test
