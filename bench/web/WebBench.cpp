// The browser's frame benchmark: the same screens as FrameBench.cpp, each held for a while and
// timed, printed as microseconds per frame and as a multiple of the bare frame. Built with the
// web version (build-web/bench/) and run in headless Chromium by tests/web/bench.mjs; the page
// around it has no canvas, so frames are neither shown nor paced.

#include <cstdio>

#include "../Screens.h"
#include "app/FrameDriver.h"

namespace {

using namespace orvanta;
using namespace orvanta::bench;

// The browser's clock is coarse (a tenth of a millisecond), so frames are timed in batches:
// the median batch, over its frames.
constexpr int kWarmUp = 100, kBatch = 20, kBatches = 50;

template <typename Frame>
double MicrosecondsPerFrame(Frame frame) {
    for (int i = 0; i < kWarmUp; ++i) frame();
    FrameTimes times(kBatches);
    for (int b = 0; b < kBatches; ++b)
        times.Time([&] {
            for (int i = 0; i < kBatch; ++i) frame();
        });
    return times.MedianSeconds() * 1e6 / kBatch;
}

}  // namespace

int main() {
    const char* site = "/game/";
    double bare = 0;
    {
        StartedGame s(site);
        bare = MicrosecondsPerFrame([&] { BareFrame(s.game); });
    }
    std::printf("bench BareFrame %.1f us 1.00 xBare\n", bare);
    for (const BenchScreen& screen : BenchScreens()) {
        StartedGame s(site);
        screen.Enter(s.game);
        const double micros = MicrosecondsPerFrame([&] {
            RunFrame(s.game);
            screen.Enter(s.game);
        });
        std::printf("bench %s %.1f us %.2f xBare\n", screen.Name, micros, micros / bare);
    }
    std::printf("bench done\n");
    return 0;
}
