// CPU microseconds per frame of each screen (the "Time" column), headless, with the real assets
// and drawing code, and each screen's cost as a multiple of the bare frame's (xBare).
//   build/bench/orvanta_bench

#include <benchmark/benchmark.h>

#include <time.h>

#include "Screens.h"
#include "shell/FrameDriver.h"

namespace orvanta::bench {
namespace {

// The CPU time this thread has used, in seconds: the machine may be busy with other work.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Microseconds of CPU time of one bare frame, timed once for the ratios.
double BareMicroseconds() {
    static const double micros = [] {
        StartedGame s(ORVANTA_BUILD_DIR);
        constexpr int frames = 2000;
        for (int i = 0; i < frames / 10; ++i) BareFrame(s.game);
        const double start = CpuSeconds();
        for (int i = 0; i < frames; ++i) BareFrame(s.game);
        return (CpuSeconds() - start) * 1e6 / frames;
    }();
    return micros;
}

// Times one frame's CPU time for the benchmark; the time between frames (putting the screen
// back) is not counted.
template <typename Frame>
double TimeFrame(benchmark::State& state, Frame frame) {
    const double start = CpuSeconds();
    frame();
    const double seconds = CpuSeconds() - start;
    state.SetIterationTime(seconds);
    return seconds;
}

void Report(benchmark::State& state, double seconds) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / seconds);
    state.counters["xBare"] = seconds * 1e6 / static_cast<double>(state.iterations()) / BareMicroseconds();
}

void RunScreen(benchmark::State& state, void (*enter)(Game&)) {
    StartedGame s(ORVANTA_BUILD_DIR);
    enter(s.game);
    double seconds = 0;
    for (auto _ : state) {
        seconds += TimeFrame(state, [&] { RunFrame(s.game); });
        enter(s.game);
    }
    Report(state, seconds);
}

void RunBareFrame(benchmark::State& state) {
    StartedGame s(ORVANTA_BUILD_DIR);
    double seconds = 0;
    for (auto _ : state) seconds += TimeFrame(state, [&] { BareFrame(s.game); });
    Report(state, seconds);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BareFrame", RunBareFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
    for (const BenchScreen& screen : BenchScreens())
        benchmark::RegisterBenchmark(screen.Name, RunScreen, screen.Enter)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace orvanta::bench
