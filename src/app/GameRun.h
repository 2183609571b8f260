#pragma once
// A run of the game as one frame step at a time, so that the desktop's own loop and a page's
// animation frames drive it through the same routine.

#include <memory>

namespace orvanta {

struct Options;

class GameRun {
public:
    virtual ~GameRun() = default;
    // One pass of the main loop; false once the run has ended (no pass then runs).
    virtual bool Step() = 0;
    // Closes the run after its last step; the process exit code.
    virtual int Finish() = 0;
};

// A run that could not start leaves no run and its exit code (the failure already reported).
struct StartedRun {
    std::unique_ptr<GameRun> Run;
    int ExitCode = 0;
};

// The game in a window (or the page's canvas), as the command line asks.
StartedRun StartInWindow(const Options& options);

}  // namespace orvanta
