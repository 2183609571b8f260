#pragma once
// The hall's replay of a submission: the game's own replay of the recording, and the key that
// tells the same game apart from every other.

#include <string>

#include "app/RecordingReplay.h"

namespace orvanta::hall {

using orvanta::ReplayInput;
using orvanta::ReplaySetup;

struct ReplayOutcome : RecordingReplay {
    std::string GameKey;  // SHA-256 of what made the last game: files, settings, its events
};

// scratchRoot is where the replay makes its own folder for the player's files (removed
// afterwards).
ReplayOutcome ReplayGame(const ReplayInput& input, const std::string& scratchRoot, const ReplaySetup& replaySetup = {});

}  // namespace orvanta::hall
