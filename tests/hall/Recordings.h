#pragma once
// Genuine recordings for the hall's tests: the real game run headless with --record, from data
// files the test chooses, as a player's game would write them.

#include <cstdint>
#include <string>
#include <vector>

#include "hall/Submission.h"

namespace orvanta::test {

struct RecordedRun {
    hall::Submission Game;    // version, recording, frames, the files as they were at start, music
    std::string ScoresAfter;  // data/scores.sco as the game left it
};

struct RecordingSetup {
    std::string Script;  // the input script played
    std::int64_t Frames = 0;
    std::string Pass, Scores;  // data files at start; empty: the built defaults
    bool MusicOn = true;
    std::vector<std::string> Args;  // more options for the runner
};

RecordedRun Record(const RecordingSetup& setup);

// A script of bench/frames/ with its "#" lines left out.
std::string BenchScript(const std::string& name);
std::string BenchFile(const std::string& name);
// The script with every event from frame `from` on moved `by` frames later.
std::string Shifted(const std::string& script, int from, int by);

// The entries of a score file (name|score), as the game reads them.
std::vector<std::string> ScoreEntries(const std::string& fileBytes);
// The score of the entry the game itself wrote under that name (-1: none).
std::int64_t ScoreTyped(const RecordedRun& run, const std::string& name);

// Made once: bench/frames/play.txt from low-scores.sco: level 1 won, play on level 2, Esc, the
// name typed into the table (RA: the lock lets every other letter through) and entered.
const RecordedRun& PlayedGame();

// A game started from level 5, chosen on the load-level screen, and ended with Esc: the
// script, data/pass.txt opened to every level, and the frame by which the game has finished.
struct LoadedLevelGame {
    std::string Script, Pass;
    int Frames = 0;
};
LoadedLevelGame GameFromALoadedLevel();

}  // namespace orvanta::test
