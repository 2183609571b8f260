/*
 * Turns a recording into the JSON body that the hall takes. BuildHallSubmission needs the head
 * lines that FindRecordingHead reads; without them it returns an error and an empty body. The
 * bytes of the player's tables travel as Base64, a cut trims later events and is sent along as the
 * frame count, and TableName decides whether the name goes in. FinishedGameJson separately
 * describes one finished game.
 */
#include "app/HallSubmission.h"

#include <nlohmann/json.hpp>

#include "app/Base64.h"
#include "app/GameWatcher.h"
#include "app/RecordingHead.h"
#include "screens/HighScores.h"

namespace orvanta {

namespace {

// The recording without its events after frame cut: head and comments stay.
std::string RecordingUpTo(std::string_view recording, std::int64_t cut) {
    std::string kept;
    while (!recording.empty()) {
        const std::size_t end = recording.find('\n');
        // The last line may lack a newline; it is then taken whole, so each pass removes at least
        // one character and the loop ends.
        const std::string_view line = recording.substr(0, end == std::string_view::npos ? recording.size() : end + 1);
        recording.remove_prefix(line.size());
        std::int64_t frame = 0;
        std::size_t digits = 0;
        // Reading stops at the first digit that takes frame past cut, so a very long number is not
        // read to its end. With cut 120, a line starting with 1205 goes 1, 12, 120, 1205 and is
        // dropped; one starting with 120 stays.
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && frame <= cut)
            frame = frame * 10 + (line[digits++] - '0');
        if (digits == 0 || frame <= cut) kept += line;
    }
    return kept;
}

}  // namespace

std::optional<std::string> TableName(std::string_view name) {
    if (name.size() > static_cast<std::size_t>(NameMaxLength)) return std::nullopt;
    std::string kept;
    for (const char c : name) {
        // A capital in a name is what its small letter typed became.
        const auto character = NameCharacter(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        if (!character) return std::nullopt;
        kept += *character;
    }
    return kept;
}

HallSubmission BuildHallSubmission(std::string_view recording, std::optional<std::int64_t> cut, std::string_view name,
                                   std::optional<HallClaim> claim) {
    HallSubmission out;
    const auto head = FindRecordingHead(recording);
    if (!head) {
        out.Error = "the recording has no head lines (version, music, pass, scores): record it with --record";
        return out;
    }
    nlohmann::json body = {{"version", head->Version},
                           {"recording", cut ? RecordingUpTo(recording, *cut) : std::string(recording)},
                           {"pass", Base64Encode(head->Pass)},
                           {"scores", Base64Encode(head->Scores)},
                           {"settings", {{"music", head->MusicOn ? "on" : "off"}}}};
    if (cut) body["frames"] = *cut;
    // A refused name and an empty one both leave the key out.
    if (auto kept = TableName(name); kept && !kept->empty()) body["name"] = *kept;
    if (claim) body["claimed"] = {{"score", claim->Score}, {"level", claim->Level}};
    out.Body = body.dump();
    return out;
}

std::string FinishedGameJson(const FinishedGame& game) {
    return nlohmann::json{{"startLevel", game.StartLevel},
                          {"score", game.Score},
                          {"level", game.Level},
                          {"frames", game.FramesPlayed},
                          {"ending", EndingName(game.How)},
                          {"name", game.TypedName},
                          {"finishFrame", game.FinishFrame}}
        .dump();
}

}  // namespace orvanta
