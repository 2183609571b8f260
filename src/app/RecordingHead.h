#pragma once
// The comment lines at the head of a recording that keep what the hall needs to replay it:
// the version, the music setting the run started with and the player's two tables as they
// were at start. Replays skip them ('#' starts a comment).

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

struct GameFiles;

struct RecordingHead {
    std::string Version;
    bool MusicOn = true;
    std::string Pass, Scores;  // the files' bytes; empty when a file was missing
};

// The version this game writes into its recordings.
const char* RecordingVersion();

// The head of a run starting now: the player's tables as they lie in their folder.
RecordingHead HeadAtStart(const GameFiles& files, bool musicOn);

std::string FormatRecordingHead(const RecordingHead& head);
// The head lines of a recording; nothing when it has none, or one of them is missing or bad.
std::optional<RecordingHead> FindRecordingHead(std::string_view recording);

}  // namespace orvanta
