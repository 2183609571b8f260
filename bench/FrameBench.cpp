// Microseconds per frame of each screen, headless, with the real assets and drawing code.
//   build/bench/orvanta_bench --benchmark_repetitions=10
//
// BareFrame is the floor a frame cannot go below: the back buffer cleared and two full-screen
// pictures copied into it. Every benchmark reports its median frame (frameUs), and every
// screen that as a multiple of the bare frame (xBare), taken from the quickest BareFrame run
// of the same process. Medians, not means: other work on a shared machine slows some frames
// many times over, the memory-bound bare frame most.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "kit/NdxSystem.h"
#include "play/Playfield.h"
#include "shell/Form1.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"

namespace orvanta {
namespace {

// A started game sitting on one screen.
struct StartedGame {
    Game game;
    TForm1 form{game, nullptr};
    StartedGame() {
        ChangeFolder(ORVANTA_BUILD_DIR);
        form.FormCreate();
        game.IntroActive = 0;
    }
};

void DrawBareFrame(Game& g) {
    NDX_Surface& back = g.BackBuffer();
    const NDX_Surface& picture = g.Pictures.FonMenu;
    back.FillSurface(0);
    back.Blit(picture, 0, 0, picture.Bounds());
    back.Blit(picture, 0, 0, picture.Bounds());
}

// The time of every frame of a run. Their median is a frame that ran undisturbed: the machine
// may be shared, and a frame that another process interrupted, or whose caches it emptied,
// takes several times as long, which would tell more about the machine than about the frame.
class FrameTimes {
public:
    explicit FrameTimes(const benchmark::State& state) { seconds_.reserve(static_cast<std::size_t>(state.max_iterations)); }
    template <typename Frame>
    void Time(Frame&& frame) {
        const auto start = Clock::now();
        frame();
        seconds_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    double Median() {
        std::nth_element(seconds_.begin(), seconds_.begin() + seconds_.size() / 2, seconds_.end());
        return seconds_[seconds_.size() / 2];
    }

private:
    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds_;
};

// The median bare frame of every BareFrame run so far.
std::vector<double> bareRuns;

double BareSeconds() {
    if (bareRuns.empty()) {
        // Run on its own (--benchmark_filter): measure the floor here.
        StartedGame s;
        std::vector<double> seconds;
        for (int i = 0; i < 3000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            DrawBareFrame(s.game);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
        bareRuns.push_back(seconds[seconds.size() / 2]);
    }
    return *std::min_element(bareRuns.begin(), bareRuns.end());
}

void BareFrame(benchmark::State& state) {
    StartedGame s;
    FrameTimes times(state);
    for (auto _ : state) times.Time([&] { DrawBareFrame(s.game); });
    bareRuns.push_back(times.Median());
    state.counters["frameUs"] = bareRuns.back() * 1e6;
}

void RunScreen(benchmark::State& state, void (*enter)(Game&)) {
    StartedGame s;
    enter(s.game);
    FrameTimes times(state);
    for (auto _ : state) {
        times.Time([&] { RunFrame(s.game); });
        // Keep the screen from ending (the intro zoom, a level) while it is measured.
        enter(s.game);
    }
    const double median = times.Median();
    state.counters["frameUs"] = median * 1e6;
    state.counters["xBare"] = median / BareSeconds();
}

void IntroZoom(benchmark::State& state) {
    RunScreen(state, [](Game& g) {
        g.IntroActive = 1;
        g.IntroZoomDone = 0;
        if (g.IntroProgress > 390) g.IntroProgress = 200;
    });
}
void IntroBreakUp(benchmark::State& state) {
    RunScreen(state, [](Game& g) {
        g.IntroActive = 1;
        g.IntroZoomDone = 1;
        g.IntroLeaving = 0;
        g.IntroProgress = 10.4;
    });
}
void Menu(benchmark::State& state) { RunScreen(state, [](Game& g) { g.MenuActive = 1; }); }
void HighScores(benchmark::State& state) { RunScreen(state, [](Game& g) { g.ScoresActive = 1; }); }
void LoadLevel(benchmark::State& state) { RunScreen(state, [](Game& g) { g.LoadLevelActive = 1; }); }
void Options(benchmark::State& state) { RunScreen(state, [](Game& g) { g.OptionsActive = 1; }); }
void Help(benchmark::State& state) { RunScreen(state, [](Game& g) { g.HelpActive = 1; }); }
void OtherGames(benchmark::State& state) { RunScreen(state, [](Game& g) { g.OtherGamesActive = 1; }); }
void Banner(benchmark::State& state) {
    RunScreen(state, [](Game& g) {
        g.BannerActive = 1;
        g.GameOver = 1;
        g.BannerFrames = 100;
    });
}
void Play(benchmark::State& state) {
    RunScreen(state, [](Game& g) {
        g.GameActive = 1;
        g.Dragon.Dying = 0;
        g.Lives = 3;
    });
}
void PlayDuringLevelScroll(benchmark::State& state) {
    RunScreen(state, [](Game& g) {
        g.GameActive = 1;
        g.LevelScrolling = 1;
        g.Level = 1;
        g.Dragon.Dying = 0;
        g.Lives = 3;
        if (g.Playfield.X > 700) g.Playfield.X = 0;
    });
}

double Quickest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

#define FRAME_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Quickest)

FRAME_BENCHMARK(BareFrame);
FRAME_BENCHMARK(IntroZoom);
FRAME_BENCHMARK(IntroBreakUp);
FRAME_BENCHMARK(Menu);
FRAME_BENCHMARK(HighScores);
FRAME_BENCHMARK(LoadLevel);
FRAME_BENCHMARK(Options);
FRAME_BENCHMARK(Help);
FRAME_BENCHMARK(OtherGames);
FRAME_BENCHMARK(Banner);
FRAME_BENCHMARK(Play);
FRAME_BENCHMARK(PlayDuringLevelScroll);

}  // namespace
}  // namespace orvanta
