// Microseconds per frame of each screen, headless, with the real assets and drawing code.
//   build/bench/orvanta_bench --benchmark_repetitions=5
//
// BareFrame is the floor a frame cannot go below: the back buffer cleared and two full-screen
// pictures copied into it. Every screen reports its CPU time per frame as a multiple of it
// (xBare), taken from the BareFrame runs of the same process, so a busy machine moves both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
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

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// CPU seconds per bare frame of every BareFrame run so far.
std::vector<double> bareRuns;

double MedianBareSeconds() {
    if (bareRuns.empty()) {
        // Run on its own (--benchmark_filter): measure the floor here.
        StartedGame s;
        constexpr int Frames = 3000;
        const double start = CpuSeconds();
        for (int i = 0; i < Frames; ++i) DrawBareFrame(s.game);
        bareRuns.push_back((CpuSeconds() - start) / Frames);
    }
    std::vector<double> sorted = bareRuns;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

void BareFrame(benchmark::State& state) {
    StartedGame s;
    const double start = CpuSeconds();
    for (auto _ : state) DrawBareFrame(s.game);
    bareRuns.push_back((CpuSeconds() - start) / static_cast<double>(state.iterations()));
}

void RunScreen(benchmark::State& state, void (*enter)(Game&)) {
    StartedGame s;
    enter(s.game);
    const double start = CpuSeconds();
    for (auto _ : state) {
        RunFrame(s.game);
        // Keep the screen from ending (the intro zoom, a level) while it is measured.
        enter(s.game);
    }
    const double perFrame = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["xBare"] = perFrame / MedianBareSeconds();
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
        if (g.Playfield.X > 700) g.Playfield.X = 0;
    });
}

BENCHMARK(BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntroZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntroBreakUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(Menu)->Unit(benchmark::kMicrosecond);
BENCHMARK(HighScores)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(Options)->Unit(benchmark::kMicrosecond);
BENCHMARK(Help)->Unit(benchmark::kMicrosecond);
BENCHMARK(OtherGames)->Unit(benchmark::kMicrosecond);
BENCHMARK(Banner)->Unit(benchmark::kMicrosecond);
BENCHMARK(Play)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayDuringLevelScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvanta
