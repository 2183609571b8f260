#pragma once
// An error that escapes the program's entry is shown and ends the run, rather than aborting it.

#include <functional>
#include <string>

namespace orvanta {

// The exit code of a run ended by an escaped error (1: no window could be opened, 2: a bad
// command line).
inline constexpr int EscapedErrorExit = 3;

// Runs body and returns its exit code. An exception that escapes it has already closed, by
// leaving the body, the game's music and window; it is then written to stderr, handed to show
// (the message box, in a windowed run) and the run ends with EscapedErrorExit.
int RunShowingEscapedErrors(const std::function<int()>& body, const std::function<void(const std::string&)>& show);

}  // namespace orvanta
