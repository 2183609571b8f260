#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Viewport.h"

namespace orvanta {

// The switches stand together at the end, where they pack.
struct Options {
    std::string DataDir;  // empty: the folder of the executable
    std::optional<std::int64_t> Frames;
    std::optional<std::int64_t> Seed;
    std::string InputFile, StateFile;
    std::vector<std::pair<std::int64_t, std::string>> Screenshots;  // frame, file
    std::optional<int> Level;
    std::optional<int> TopCount;
    std::string Record, Replay;
    std::optional<Scaling> Scale;
    std::string SettingsFile;  // empty: the player's own (none when headless)
    std::string Submit;        // a recording to send to the hall of the settings
    std::string TopSince;      // "24h" or "7d"; empty: all time
    std::string Watch;         // a game of the hall of the settings to watch, by its id
    bool Windowed = false;
    bool Headless = false;
    bool Draws = false;
    bool Top = false;  // print the table of the hall of the settings
    bool Help = false;
    bool Version = false;
};

struct CommandLineResult {
    Options Opts;
    std::string Error;  // one line saying what is wrong; empty when the line was good
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
// "orvanta X.Y.Z" and a line end.
const char* VersionText();

// One line on stderr saying why the run stops; returns the exit code to stop with.
int ReportFailure(const std::string& message, int exitCode = 2);

}  // namespace orvanta
