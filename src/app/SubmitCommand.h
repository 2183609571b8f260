#pragma once
// orvanta --submit FILE: sends a recording made with --record to the hall set in the settings
// and prints the verdict. Exit code 0 accepted, 1 refused, 2 for an error (one line on stderr).

namespace orvanta {

struct Options;

int SubmitRecording(const Options& options);

}  // namespace orvanta
