// How long a seek of the watch player takes in a recording of an hour and more (40 copies of
// bench/frames/play.txt's inputs, 216,800 frames): the one run that keeps its snapshots, then
// seeks to frames all over the hour, forward and back, each to its frame drawn.
//   build/bench/watch_seek_bench [DATA_DIR]       the figures (default data: the build folder)
//   build/bench/watch_seek_bench --recording FILE writes the hour's recording (for the page's figure)

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "app/Form1.h"
#include "app/RecordingHead.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "app/WatchPlayer.h"
#include "app/WatchedGame.h"
#include "game/Game.h"
#include "kit/InputScript.h"

using namespace orvanta;
using namespace orvanta::bench;

namespace {

// Whole copies of the script, so that the last game ends as the hall wants it, near the end.
constexpr int Period = 5420, HourFrames = 40 * Period;

std::string HourRecording(const std::string& data) {
    const std::string frames = std::string(ORVANTA_SOURCE_DIR) + "/bench/frames/";
    RecordingHead head;
    head.Version = RecordingVersion();
    head.MusicOn = false;
    head.Pass = ReadAll(data + "/data/pass.txt");
    head.Scores = ReadAll(frames + "low-scores.sco");
    return FormatRecordingHead(head) + Repeated(ReadAll(frames + "play.txt"), Period, 5380, HourFrames);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 && std::string(argv[1]) != "--recording" ? argv[1] : ORVANTA_BUILD_DIR;
    if (!std::filesystem::is_directory(data + "/images")) {
        std::fprintf(stderr, "no game data folder at %s\n", data.c_str());
        return 2;
    }
    const std::string recording = HourRecording(data);
    if (argc > 2 && std::string(argv[1]) == "--recording") {
        std::ofstream(argv[2], std::ios::binary) << recording;
        return 0;
    }

    auto parsed = ParseInputScript(recording);
    const RecordingHead start = *FindRecordingHead(recording);
    WatchFolder folder(start);
    if (!folder.Problem().empty()) {
        std::fprintf(stderr, "%s\n", folder.Problem().c_str());
        return 1;
    }
    Game game;
    game.Files = {data, folder.Path()};
    game.ShowFileError = [](const std::string&) {};
    ScriptPlayer script(std::move(parsed.Script));
    std::unique_ptr<TForm1> form;
    RememberedSettings settings(folder.SettingsFile());
    FormSetup setup;
    setup.Script = &script;
    setup.Settings = &settings;
    setup.Clock = [&form] { return std::int64_t{form->Frame() / 60}; };
    form = std::make_unique<TForm1>(game, nullptr, setup);
    form->FormCreate();
    WatchPlayer watch(game, *form, script, folder.Path());

    double t = WallSeconds();
    watch.Prepare(HourFrames);
    std::printf("an hour's recording (%d frames of play.txt's inputs over and over), watched natively:\n",
                watch.LastFrame());
    std::printf("  the run that keeps a snapshot every %d frames: %.3f s\n", WatchPlayer::SnapshotEvery,
                WallSeconds() - t);

    // Seeks to random frames all over the hour, and to the frame before each kept snapshot
    // (the most frames to run), each from wherever the one before left the game.
    std::vector<int> targets;
    std::mt19937 random(20270102);
    for (int i = 0; i < 40; ++i) targets.push_back(std::uniform_int_distribution<int>(0, watch.LastFrame())(random));
    for (int k = WatchPlayer::SnapshotEvery - 1; k < watch.LastFrame(); k += 7 * WatchPlayer::SnapshotEvery)
        targets.push_back(k);
    std::vector<double> seconds;
    int worstFrame = 0;
    for (const int frame : targets) {
        t = WallSeconds();
        watch.Seek(frame);
        seconds.push_back(WallSeconds() - t);
        if (seconds.back() >= *std::max_element(seconds.begin(), seconds.end())) worstFrame = frame;
        if (watch.Frame() != frame) {
            std::fprintf(stderr, "the seek to frame %d stood at frame %d\n", frame, watch.Frame());
            return 1;
        }
    }
    std::printf("  %zu seeks, each to its frame drawn: median %.1f ms, slowest %.1f ms (to frame %d)\n", seconds.size(),
                1000 * Median(seconds), 1000 * *std::max_element(seconds.begin(), seconds.end()), worstFrame);
    form->FormDestroy();
    return 0;
}
