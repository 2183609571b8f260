#pragma once
// What a player submits: a recording, where to cut it, the two data files as they were at
// start, the settings that change a run, the version, and optionally a name and a claim.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/HallSubmission.h"

namespace orvanta::hall {

inline constexpr std::int64_t MaxRecordingFrames = 2'000'000;
// Versions are short ("1.0.0"); the files are taken as far as the game itself reads them.
inline constexpr std::size_t MaxVersionBytes = 32;
// Frames replayed after the last event when the submission does not say where to stop.
inline constexpr std::int64_t FramesAfterLastEvent = 600;

struct Submission {
    std::string Version, Recording;
    std::int64_t Frames = 0;
    std::string Pass, Scores;  // the files' bytes (decoded)
    bool MusicOn = true;
    std::string Name;  // in the table's own form: capitals, space and \ ] ^ _ `
    std::optional<std::int64_t> ClaimedScore, ClaimedLevel;

    // SHA-256 of what decides the replay: version, recording, frames, files and settings.
    std::string Digest() const;
    // The body GET /api/games/ID/recording answers.
    nlohmann::json RecordingJson() const;
};

struct ParsedSubmission {
    std::optional<Submission> Value;
    std::string Error;  // why the body was refused, for {"error": ...}
};

ParsedSubmission ParseSubmission(std::string_view body);

using orvanta::TableName;

}  // namespace orvanta::hall
