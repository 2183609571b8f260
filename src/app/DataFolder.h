#pragma once
// Where a run's files are: the data folder, and the files the command line asks it to write.

#include <string>

namespace orvanta {

struct GameFiles;
struct Options;

// Finds the game's data folder (--data-dir, or the one found beside the executable) and
// settles where the player's files live; settingsFile, when given, is set to the player's
// settings file. False, with error set, if the folder cannot be used. The current folder
// stays as it is.
bool FindGameFiles(const Options& options, GameFiles& files, std::string& error, std::string* settingsFile = nullptr);

// A file the run is to write (what: "state file", "recording", ...), planned before the data
// folder is entered: path is made absolute and checked, but nothing is created. False, with
// error set, if it cannot be written (no such folder, or the system refuses). onlyItsPlace
// checks only that its folder is there: a settings file the game may not write is reported
// when a change is to be saved, and the run goes on.
bool PlanOutputFile(const std::string& requested, const std::string& what, std::string& path, std::string& error,
                    bool onlyItsPlace = false);

// The one line that ends a run whose output file could not be written, naming the file and
// the system's reason: "cannot write screenshot /ro/a.bmp: Permission denied".
std::string OutputFailure(const std::string& what, const std::string& file, const std::string& why);

}  // namespace orvanta
