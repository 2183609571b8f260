#pragma once
// The hall's verdict on a submission: its replay, and what the replay's last finished game
// says against what the submission claims.

#include <cstdint>
#include <string>

#include "hall/Replay.h"
#include "hall/Submission.h"

namespace orvanta::hall {

struct Verdict {
    bool Accepted = false;
    bool HandBack = false;  // the hall is stopping: the game stays pending
    std::string Reason;     // why refused, in words a player reads
    std::int64_t Score = 0, Level = 0, Frames = 0;
    std::string Name, Ending, GameKey;
};

// "12,400"
std::string WithThousands(std::int64_t n);

Verdict Judge(const Submission& submission, const ReplayOutcome& replay);

// Replays and judges; never throws.
Verdict Verify(const Submission& submission, const std::string& scratchRoot, const ReplaySetup& replaySetup);

// The version this hall replays.
const char* HallGameVersion();

}  // namespace orvanta::hall
