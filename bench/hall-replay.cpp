// How fast the hall replays: frames a second of bench/frames/play.txt, drawn and picture-free,
// and the CPU seconds of verifying a one-hour game (216,000 frames), picture-free.
//   build/bench/hall_replay_bench [DATA_DIR [hour]]   (default: the build folder; hour: only the hour)

#include <time.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <filesystem>
#include "BenchFiles.h"
#include "hall/Judge.h"
#include "kit/InputScript.h"

using namespace orvanta;
using namespace orvanta::hall;
using namespace orvanta::bench;

namespace {

struct Timing {
    double Wall = 0, Cpu = 0;
};

// The setup is built before the clocks are read and the outcome handed over after, so neither is
// in the figures. The CPU time is the whole process's, over all its threads.
Timing Timed(const std::string& data, const ReplayInput& input, bool pictureFree, ReplayOutcome* outcome = nullptr) {
    ReplaySetup replaySetup;
    replaySetup.DataFolder = data;
    replaySetup.PictureFree = pictureFree;
    replaySetup.Budget = std::chrono::hours(1);
    const double wall = WallSeconds(), cpu = CpuSeconds();
    ReplayOutcome o = ReplayGame(input, "/tmp", replaySetup);
    Timing t{WallSeconds() - wall, CpuSeconds() - cpu};
    if (outcome) *outcome = std::move(o);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : ORVANTA_BUILD_DIR;
    if (!std::filesystem::is_directory(data + "/images")) {
        std::fprintf(stderr, "no game data folder at %s\n", data.c_str());
        return 2;
    }
    const std::string frames = std::string(ORVANTA_SOURCE_DIR) + "/bench/frames/";
    ReplayInput play;
    play.Recording = ReadAll(frames + "play.txt");
    play.Frames = 5420;
    play.PassBytes = ReadAll("data/pass.txt");
    play.ScoresBytes = ReadAll(frames + "low-scores.sco");

    // The word is looked for in second place only, so a data folder has to be given before it.
    const bool onlyHour = argc > 2 && std::string(argv[2]) == "hour";
    if (!onlyHour)
        std::printf("bench/frames/play.txt, %lld frames, best of 3 (wall time):\n",
                    static_cast<long long>(play.Frames));
    for (const bool pictureFree : {false, true}) {
        if (onlyHour) break;
        double best = 1e9;
        // The quickest of three runs is the one least disturbed by other work; 1e9 is only a start
        // for the first run to replace. A best of 0.5 s would print 5420 / 0.5 = 10,840 frames/s.
        for (int i = 0; i < 3; ++i) best = std::min(best, Timed(data, play, pictureFree).Wall);
        std::printf("  %-13s %9.0f frames/s\n", pictureFree ? "picture-free" : "drawn",
                    static_cast<double>(play.Frames) / best);
    }

    ReplayInput hour = play;
    hour.Frames = 216'000;
    // Copies start at frames 0, 5420, 10,840 and so on; the fortieth starts at 211,380 and is cut
    // off 4,620 frames in. Each copy leaves out its events from frame 5380 on.
    hour.Recording = Repeated(play.Recording, 5420, 5380, 216'000);
    ReplayOutcome outcome;
    const Timing t = Timed(data, hour, true, &outcome);
    const auto& game = outcome.LastGame;
    // The rate here is per CPU second, where the ones above are per second of wall time.
    std::printf(
        "one-hour recording (216,000 frames of play.txt's inputs over and over), picture-free:\n"
        "  %.3f s CPU, %.3f s wall, %lld frames replayed, %.0f frames/s\n",
        t.Cpu, t.Wall, static_cast<long long>(outcome.FramesRun), static_cast<double>(outcome.FramesRun) / t.Cpu);
    // There may be no last game to report, so it is tested before it is read.
    if (game)
        std::printf("  last game: %d points, level %d, %lld frames\n", game->Score, game->Level,
                    static_cast<long long>(game->FramesPlayed));
    return 0;
}
