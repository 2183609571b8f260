// Long random play: the real game, headless and in this process, fed random input for many
// frames. A session lasts from start-up until the game quits, and the next one starts at
// once in the same data folder, as a player would start the game again.
//
//   orvanta_soak [--frames N] [--seed S]      (defaults: 1000000 frames, seed 1)
//   orvanta_soak --script FILE [--frames N] [--seed S]
//
// With --script, one session only, with no level cleared by hand: its input is written to FILE
// as an input script that replays it exactly, and the data files it started from beside it
// (pass.txt, scores.sco), for another runner (the web page) to play it again.
//
// Exit code 0 when nothing broke and every screen was seen, 1 otherwise, 2 for a bad command line.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../DataFileBytes.h"
#include "RandomPlayer.h"
#include "SoakWatch.h"
#include "app/Form1.h"
#include "app/InputRecorder.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/NdxSystem.h"

namespace {

namespace fs = std::filesystem;
using namespace orvanta;

// The score table's length.
constexpr std::size_t ScoreEntries = 10;

struct SoakOptions {
    std::int64_t Frames = 1'000'000;
    std::uint64_t Seed = 1;
    std::string Script;
};

bool ParseNumber(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && ptr == end && value >= 1;
}

bool ParseOptions(int argc, char** argv, SoakOptions& o) {
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        std::int64_t value = 0;
        if (option == "--script" && i + 1 < argc) {
            o.Script = fs::absolute(argv[i + 1]).string();
            continue;
        }
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return false;
        if (option == "--frames")
            o.Frames = value;
        else if (option == "--seed")
            o.Seed = static_cast<std::uint64_t>(value);
        else
            return false;
    }
    return true;
}

// Levels the player has opened: the load-level screen has something to load.
constexpr int OpenedLevels = 20;

// A scratch game folder: the build's pictures, sounds, music and help text, and level codes.
class SoakFolder {
public:
    SoakFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvanta-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
        const fs::path build = ORVANTA_BUILD_DIR;
        for (const char* folder : {"images", "sounds", "music"})
            fs::create_directory_symlink(build / folder, path_ / folder);
        fs::create_directory(path_ / "data");
        fs::copy_file(build / "data" / "help.dat", path_ / "data" / "help.dat");
        std::ofstream(path_ / "data" / "pass.txt", std::ios::binary)
            << test::CrLfLines({LevelCodes.begin(), LevelCodes.begin() + OpenedLevels});
    }
    ~SoakFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

    // A score table that every score beats, so that name entry comes up all through the run.
    void ResetScores() const {
        std::ofstream(path_ / "data" / "scores.sco", std::ios::binary | std::ios::trunc)
            << test::ScoreFileBytes(std::vector<std::string>(ScoreEntries, "SOAK|-1"));
    }

private:
    fs::path path_;
};

// One start of the game, until it quits or the run has its frames.
void RunSession(const SoakFolder& folder, RandomPlayer& player, SoakWatch& watch, const SoakOptions& o,
                std::int64_t& frames, InputRecorder* recorder = nullptr) {
    Game game;
    game.Files.DataFolder = folder.Path().string();
    FormSetup setup;
    const auto seconds = static_cast<std::int64_t>(o.Seed % 1'000'000'000);
    setup.Clock = [&] { return seconds + frames / 60; };
    setup.Recorder = recorder;
    TForm1 form(game, nullptr, setup);
    game.ShowFileError = [&](const std::string& message) { watch.FileError(message); };
    // A recorded session starts where a fresh game does, and only its input moves it on.
    game.Level = recorder ? 1 : player.StartLevel();
    form.FormCreate();
    watch.SessionStarted(game);
    while (game.Running && frames < o.Frames && !watch.Failed()) {
        if (!recorder && player.ClearsTheLevel(game)) {
            game.MonsterList.Clear();
            game.KillerList.Clear();
        }
        player.Act(game, form);
        form.LoopPass();
        watch.AfterFrame(game, ++frames);
    }
    form.FormDestroy();
    player.Reset();
    watch.CheckFiles(game.Files);
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: orvanta_soak [--script FILE] [--frames N] [--seed S]\n");
        return 2;
    }
    SoakFolder folder;
    const auto start = std::chrono::steady_clock::now();
    RandomPlayer player(o.Seed);
    SoakWatch watch(ScoreEntries, o.Frames);
    std::int64_t frames = 0;
    if (!o.Script.empty()) {
        folder.ResetScores();
        const fs::path beside = fs::path(o.Script).parent_path();
        std::error_code ec;
        for (const char* file : {"pass.txt", "scores.sco"})
            fs::copy_file(folder.Path() / "data" / file, beside / file, fs::copy_options::overwrite_existing, ec);
        InputRecorder recorder;
        if (ec || !recorder.Open(o.Script)) {
            std::fprintf(stderr, "soak: cannot write %s\n", o.Script.c_str());
            return 1;
        }
        RunSession(folder, player, watch, o, frames, &recorder);
        ShutdownKit();
        std::printf("soak script: %lld frames of input in %s\n", static_cast<long long>(frames), o.Script.c_str());
        return watch.Failed() ? 1 : 0;
    }
    while (frames < o.Frames && !watch.Failed()) {
        folder.ResetScores();
        RunSession(folder, player, watch, o, frames);
    }
    ShutdownKit();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string unseen = watch.ScreensNotVisited();
    const bool passed = !watch.Failed() && unseen.empty();
    std::printf("soak %s: %lld frames in %.0f s, seed %llu; %s\n", passed ? "passed" : "FAILED",
                static_cast<long long>(frames), seconds, static_cast<unsigned long long>(o.Seed),
                watch.Summary().c_str());
    if (watch.Failed())
        std::printf("soak: at frame %lld: %s\n", static_cast<long long>(frames), watch.Failure().c_str());
    if (!unseen.empty()) std::printf("soak: screens never shown: %s\n", unseen.c_str());
    return passed ? 0 : 1;
}
