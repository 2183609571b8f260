// Microseconds per frame of each screen, headless, with the real assets and drawing code.
//   build/bench/orvanta_bench

#include <benchmark/benchmark.h>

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

void RunScreen(benchmark::State& state, void (*enter)(Game&)) {
    StartedGame s;
    enter(s.game);
    for (auto _ : state) {
        RunFrame(s.game);
        // Keep the screen from ending (the intro zoom, a level) while it is measured.
        enter(s.game);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

BENCHMARK(IntroZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntroBreakUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(Menu)->Unit(benchmark::kMicrosecond);
BENCHMARK(HighScores)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(Play)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayDuringLevelScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvanta
