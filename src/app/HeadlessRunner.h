#pragma once

#include "app/GameRun.h"

namespace orvanta {

struct Options;

// Runs the game without window or sound, as fast as it goes, driven by an input script and
// writing the state file. Returns the process exit code.
int RunHeadless(const Options& options);
// The same run, one frame step at a time.
StartedRun StartHeadless(const Options& options);

}  // namespace orvanta
