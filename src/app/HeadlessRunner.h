#pragma once
// The headless run: no window and no sound, as fast as it goes, driven by an input script and
// writing the state file, screenshots and the recording the command line asks for.

#include "app/GameRun.h"

namespace orvanta {

struct Options;

// The run, one frame step at a time.
StartedRun StartHeadless(const Options& options);

}  // namespace orvanta
