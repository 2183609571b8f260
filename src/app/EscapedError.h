#pragma once
// An error that escapes the program's entry is shown and ends the run, rather than aborting it.

#include <exception>
#include <functional>
#include <string>

namespace orvanta {

// The exit code of a run ended by an escaped error (1: no window could be opened, 2: a bad
// command line).
inline constexpr int EscapedErrorExit = 3;

// Writes the escaped error to stderr, hands it to show (the message box, in a windowed run)
// and returns EscapedErrorExit.
int ReportEscapedError(const std::string& message, const std::function<void(const std::string&)>& show);

// Runs body and returns its exit code. An exception that escapes it has already closed, by
// leaving the body, the game's music and window; it is then reported as above.
template <class Body>
int RunShowingEscapedErrors(Body&& body, const std::function<void(const std::string&)>& show) {
    try {
        return body();
    } catch (const std::exception& e) {
        return ReportEscapedError(e.what(), show);
    } catch (...) {
        return ReportEscapedError("an unknown error", show);
    }
}

}  // namespace orvanta
