// Microseconds per frame of each screen, headless, with the real assets and drawing code.
//   build/bench/orvanta_bench --benchmark_repetitions=10
//
// Every benchmark reports its median frame (frameUs), and every screen that as a multiple of
// the bare frame (xBare), taken from the quickest BareFrame run of the same process. Medians,
// not means: other work on a shared machine slows some frames many times over, the
// memory-bound bare frame most.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Screens.h"
#include "app/FrameDriver.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"

namespace orvanta::bench {
namespace {

// The median bare frame of every BareFrame run so far.
std::vector<double> bareRuns;

double BareSeconds() {
    if (bareRuns.empty()) {
        // Run on its own (--benchmark_filter): measure the floor here.
        StartedGame s(ORVANTA_BUILD_DIR);
        FrameTimes times(3000);
        for (int i = 0; i < 3000; ++i) times.Time([&] { BareFrame(s.game); });
        bareRuns.push_back(times.MedianSeconds());
    }
    return *std::min_element(bareRuns.begin(), bareRuns.end());
}

void RunBareFrame(benchmark::State& state) {
    StartedGame s(ORVANTA_BUILD_DIR);
    FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) times.Time([&] { BareFrame(s.game); });
    bareRuns.push_back(times.MedianSeconds());
    state.counters["frameUs"] = bareRuns.back() * 1e6;
}

void RunScreen(benchmark::State& state, void (*enter)(Game&)) {
    StartedGame s(ORVANTA_BUILD_DIR);
    enter(s.game);
    FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        times.Time([&] { RunFrame(s.game); });
        enter(s.game);
    }
    const double median = times.MedianSeconds();
    state.counters["frameUs"] = median * 1e6;
    state.counters["xBare"] = median / BareSeconds();
}

// The longest score table the game reads: the screen draws every entry in every frame.
void EnterLongestScoreTable(Game& g) {
    g.ScoresActive = 1;
    if (g.ScoreTable.size() != MaxScoreEntries) g.ScoreTable.assign(MaxScoreEntries, "PLAYER|1000");
}

double Quickest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

const bool registered = [] {
    benchmark::RegisterBenchmark("BareFrame", RunBareFrame)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Quickest);
    for (const BenchScreen& screen : BenchScreens())
        benchmark::RegisterBenchmark(screen.Name, RunScreen, screen.Enter)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", Quickest);
    benchmark::RegisterBenchmark("HighScoresLongestTable", RunScreen, EnterLongestScoreTable)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Quickest);
    return true;
}();

}  // namespace
}  // namespace orvanta::bench
