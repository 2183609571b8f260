#pragma once
// A recorded game to watch: its events, the files and music setting it started with, and where
// it ends; and the scratch folder it is watched in, so that watching never reads or writes the
// player's own level codes, scores or settings.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/RecordingHead.h"
#include "kit/InputScript.h"

namespace orvanta {

struct WatchedGame {
    InputScript Script;
    RecordingHead Start;
    // The last frame to watch; 0: 600 frames after the last event, where the hall's replay stops.
    std::int64_t LastFrame = 0;
};

// A recording as --record writes it; a recording without head lines starts from the game's
// starting tables with the music on.
bool ReadWatchedGame(const std::string& path, WatchedGame& game, std::string& error);
// The hall's answer to GET /api/games/ID/recording.
bool ParseWatchedGame(std::string_view json, WatchedGame& game, std::string& error);

// A fresh folder under the system's temporary folder holding the game's two tables and a
// settings file with its music setting; removed with everything in it.
class WatchFolder {
public:
    explicit WatchFolder(const RecordingHead& start);
    ~WatchFolder();
    WatchFolder(const WatchFolder&) = delete;
    WatchFolder& operator=(const WatchFolder&) = delete;

    // Empty when no folder could be made (Problem says why).
    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }
    std::string SettingsFile() const;

private:
    std::string path_, problem_;
};

}  // namespace orvanta
