#pragma once
// The screens the benchmarks hold the game on, and the bare frame they are compared with:
// shared by the native benchmarks (FrameBench.cpp) and the browser's (web/WebBench.cpp).

#include <string>
#include <vector>

#include "shell/Form1.h"
#include "shell/Game.h"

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

}  // namespace orvanta::bench
