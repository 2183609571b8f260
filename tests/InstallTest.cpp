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

// Starts the installed game with its own player folder, scores 0 through the menu's high scores
// and checks where its files went.
void PlayInstalledGame(const fs::path& game, const fs::path& shared, const fs::path& home, const fs::path& scratch) {
    const std::string shippedScores = ReadBytes(shared / "data" / "scores.sco");
    // A table whose only entry the first game's score beats, so Enter writes the file.
    fs::create_directories(home / "orvanta");
    std::ofstream(home / "orvanta" / "scores.sco", std::ios::binary) << Scrambled("NOBODY|-1") << "\r\n";

    const fs::path state = scratch / "state.jsonl";
    const fs::path script = scratch / "input.txt";
    // Through the menu to the high scores (item 1), where the score 0 is placed; Enter stores it.
    std::ofstream(script) << SkipIntro().Mouse(190, 300, 160).Click(200, 300, 160).Press(230, KeyEnter).Text();
    const std::string run = "XDG_DATA_HOME='" + home.string() + "' '" + game.string() +
                            "' --headless --frames 240 --input '" + script.string() + "' --state '" + state.string() +
                            "' 2>'" + (scratch / "stderr.txt").string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(ReadBytes(scratch / "stderr.txt"), "");  // every data file was found

    // The first start copied the shipped level codes; the scores written are the player's own.
    EXPECT_EQ(ReadBytes(home / "orvanta" / "pass.txt"), ReadBytes(shared / "data" / "pass.txt"));
    EXPECT_EQ(ReadBytes(home / "orvanta" / "scores.sco"), Scrambled("|0") + "\r\n");
    EXPECT_EQ(ReadBytes(shared / "data" / "scores.sco"), shippedScores);
}

// cmake --install lays the game out under bin/ and share/orvanta; Debian's layout for games
// (ORVANTA_GAMES_LAYOUT) differs only in those two folders, so moving them gives that layout.
TEST(Install, PutsTheGameUnderThePrefixAndKeepsPlayerFilesInThePlayersFolderInEitherLayout) {
    DataDir scratch;  // only for its temporary folder
    const fs::path prefix = scratch.Path() / "prefix";
    const std::string install = std::string(CMAKE_COMMAND_PATH) + " --install '" + BuildDir().string() +
                                "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* file : {"bin/orvanta", "share/applications/orvanta.desktop", "share/orvanta/images/dragon.bmp",
                             "share/orvanta/sounds/bonus.wav", "share/orvanta/music/1.mid", "share/orvanta/data/help.dat",
                             "share/orvanta/data/pass.txt", "share/orvanta/data/scores.sco",
                             "share/pixmaps/orvanta.xpm", "share/man/man6/orvanta.6",
                             "share/metainfo/example.orvanta.Orvanta.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    for (unsigned size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / name / "apps/orvanta.png"), std::make_pair(size, size)) << name;
    }

    const struct {
        const char* bin;
        const char* data;
    } layouts[] = {{"bin", "share/orvanta"}, {"games", "share/games/orvanta"}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.bin);
        if (!fs::exists(prefix / layout.bin)) {
            fs::create_directories((prefix / layout.data).parent_path());
            fs::rename(prefix / layouts[0].bin, prefix / layout.bin);
            fs::rename(prefix / layouts[0].data, prefix / layout.data);
        }
        const fs::path run = scratch.Path() / layout.bin;
        fs::create_directories(run);
        PlayInstalledGame(prefix / layout.bin / "orvanta", prefix / layout.data, run / "home", run);
    }
}

}  // namespace
}  // namespace orvanta::test
