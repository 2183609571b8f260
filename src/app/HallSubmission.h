#pragma once
// The body of a submission to the hall (POST /api/games), made from a recording with its head
// lines: one routine for the desktop game, --submit and the page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

struct FinishedGame;

struct HallClaim {
    std::int64_t Score = 0;
    int Level = 1;
};

struct HallSubmission {
    std::string Body;   // JSON; empty when it could not be made
    std::string Error;  // why not, in words
};

// cut: the frame the hall's replay stops after (the finished game's FinishFrame); events after
// it are left out. Without one the hall stops 600 frames after the last event. A name the
// table cannot hold is left out (the hall would refuse the whole body for it).
HallSubmission BuildHallSubmission(std::string_view recording, std::optional<std::int64_t> cut, std::string_view name,
                                   std::optional<HallClaim> claim);

// The name as the game's table keeps it, by the name entry's rule (NameCharacter; a capital
// counts as its small letter), or nothing when it is longer than the table takes or holds a
// character the rule does not take.
std::optional<std::string> TableName(std::string_view name);

// {"startLevel", "score", "level", "frames", "ending", "name", "finishFrame"}
std::string FinishedGameJson(const FinishedGame& game);

}  // namespace orvanta
