#pragma once
// Replays a recording in this process, picture-free, with the player's two data files and
// settings in a fresh folder of its own, and finds the last game that finished in it: what the
// hall judges, and where --submit cuts a recording before sending it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/GameWatcher.h"

namespace orvanta {

struct ReplayInput {
    std::string Recording;    // the text --record writes
    std::int64_t Frames = 0;  // the replay stops after this frame
    std::string PassBytes;    // data/pass.txt as it was at start
    std::string ScoresBytes;  // data/scores.sco as it was at start
    bool MusicOn = true;
};

// How a replay runs: where the game's own files are, how long it may take, and whether it draws.
struct ReplaySetup {
    std::string DataFolder;                     // images/ sounds/ music/ data/; "": the current folder
    std::chrono::milliseconds Budget{60'000};   // wall time for one replay
    const std::atomic<bool>* Cancel = nullptr;  // set: give up at once
    bool PictureFree = true;
};

struct RecordingReplay {
    // OutsidePlay: the recording idles longer around its game than the hall replays.
    enum class Kind { Done, BadRecording, OverBudget, Cancelled, Failed, OutsidePlay } Result = Kind::Done;
    std::string Problem;  // what went wrong, in words, unless Done
    std::int64_t FramesRun = 0;
    std::optional<FinishedGame> LastGame;  // the last game finished by the last frame
};

// scratchRoot is where the replay makes its own folder for the player's files (removed
// afterwards). Never throws.
RecordingReplay ReplayRecording(const ReplayInput& input, const std::string& scratchRoot,
                                const ReplaySetup& replaySetup = {});

}  // namespace orvanta
