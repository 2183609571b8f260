#pragma once

namespace orvanta {

struct Options;

// Runs the game without window or sound, as fast as it goes, driven by an input script and
// writing the state file. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace orvanta
