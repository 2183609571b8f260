#pragma once
// The screens the benchmarks hold the game on, the bare frame they are compared with, and how
// a frame is timed: shared by the native benchmarks (FrameBench.cpp) and the browser's
// (web/WebBench.cpp).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "game/Game.h"

namespace orvanta::bench {

// A started game sitting on one screen, run from the data folder.
struct StartedGame {
    Game game;
    TForm1 form{game, nullptr};
    explicit StartedGame(const std::string& dataFolder);
};

struct BenchScreen {
    const char* Name;
    // Puts the game on the screen, and back again after each frame so that it does not end
    // (the intro zoom, a level) while it is measured.
    void (*Enter)(Game&);
};
const std::vector<BenchScreen>& BenchScreens();

// The least a frame does: the back buffer cleared, then two full-screen pictures copied
// onto it (as the scrolling background does), then shown.
void BareFrame(Game& game);

// The time of every timed run (one frame, or a batch where the clock is coarse, as in the
// browser), and their median: a run that ran undisturbed. The machine may be shared, and a run
// another process interrupted, or whose caches it emptied, takes several times as long, which
// tells more about the machine than about the frame.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t expected = 0) { seconds_.reserve(expected); }
    template <typename Run>
    void Time(Run&& run) {
        const auto start = Clock::now();
        run();
        seconds_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    double MedianSeconds() {
        if (seconds_.empty()) return 0;
        std::nth_element(seconds_.begin(), seconds_.begin() + seconds_.size() / 2, seconds_.end());
        return seconds_[seconds_.size() / 2];
    }

private:
    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds_;
};

}  // namespace orvanta::bench
