/*
 * Turns the JSON body of a submission into a checked Submission, and gives a finished one its
 * digest and its JSON form. The member helpers report through an error string that is the result's
 * own Error, so ParseSubmission tests it after each call that can set it. The first fault ends the
 * parse, and Value is set only at the very end, so a refused body never yields a half-filled
 * submission.
 */
#include "hall/Submission.h"

#include "hall/Digest.h"
#include "kit/FileLimits.h"
#include "kit/InputScript.h"

namespace orvanta::hall {

namespace {

using nlohmann::json;

// The member as a string; error set when it is there but is no string, or missing and needed.
std::optional<std::string> StringMember(const json& body, const char* key, bool required, std::string& error) {
    // A null optional member counts as absent; a null required one goes on to the type test and is
    // refused there.
    const auto it = body.find(key);
    if (it == body.end() || (it->is_null() && !required)) {
        if (required) error = std::string(key) + " is missing";
        return std::nullopt;
    }
    if (!it->is_string()) {
        error = std::string(key) + " must be a string";
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Missing and null both give nothing without an error, so callers must look at error to tell
// absent from refused. 5.0 is refused, being floating point in JSON. An unsigned value past the
// signed 64-bit range turns negative in get and falls below low.
std::optional<std::int64_t> WholeMember(const json& object, const char* key, std::int64_t low, std::int64_t high,
                                        std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_number_integer() || it->get<std::int64_t>() < low || it->get<std::int64_t>() > high) {
        error =
            std::string(key) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

// A player's file, no larger than the game reads it (a larger one the game would not use).
std::optional<std::string> FileMember(const json& body, const char* key, const char* file, std::size_t most,
                                      std::string& error) {
    const auto text = StringMember(body, key, true, error);
    if (!text) return std::nullopt;
    auto bytes = Base64Decode(*text);
    // bytes is empty here, so the final return gives nothing, with error set.
    if (!bytes) {
        error = std::string(key) + " must be base64";
    } else if (bytes->size() > most) {
        error = std::string(key) + ": at most " + std::to_string(most) + " bytes, as the game reads " + file;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

ParsedSubmission ParseSubmission(std::string_view text) {
    ParsedSubmission out;
    const json body = json::parse(text, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        out.Error = "the body must be a JSON object";
        return out;
    }
    std::string& error = out.Error;
    Submission s;
    auto version = StringMember(body, "version", true, error);
    if (!error.empty()) return out;
    if (version->size() > MaxVersionBytes) {
        error = "version: at most " + std::to_string(MaxVersionBytes) + " bytes";
        return out;
    }
    auto recording = StringMember(body, "recording", true, error);
    if (!error.empty()) return out;
    auto pass = FileMember(body, "pass", "data/pass.txt", MaxLevelCodeFileBytes, error);
    if (!error.empty()) return out;
    auto scores = FileMember(body, "scores", "data/scores.sco", MaxScoreFileBytes, error);
    if (!error.empty()) return out;
    s.Version = std::move(*version);
    s.Recording = std::move(*recording);
    s.Pass = std::move(*pass);
    s.Scores = std::move(*scores);

    auto parsed = ParseInputScript(s.Recording);
    if (!parsed.Error.empty()) {
        error = "recording: " + parsed.Error;
        return out;
    }
    // Taking the last event as the latest relies on the events being in frame order.
    const std::int64_t lastEvent = parsed.Script.Events.empty() ? 0 : parsed.Script.Events.back().Frame;
    if (lastEvent > MaxRecordingFrames) {
        error = "the recording goes past frame " + std::to_string(MaxRecordingFrames);
        return out;
    }
    const auto frames = WholeMember(body, "frames", 1, MaxRecordingFrames, error);
    if (!error.empty()) return out;
    // Without frames, a last event at 1000 gives 1600, one at 1,999,900 stops at the cap of
    // 2,000,000, and a script with no events gives 600.
    s.Frames = frames.value_or(std::min(lastEvent + FramesAfterLastEvent, MaxRecordingFrames));

    if (const auto it = body.find("settings"); it != body.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "settings must be an object";
            return out;
        }
        if (const auto music = it->find("music"); music != it->end()) {
            // A null or any other non-string differs from both words, so it is refused too.
            if (*music != "on" && *music != "off") {
                error = "settings.music must be \"on\" or \"off\"";
                return out;
            }
            s.MusicOn = *music == "on";
        }
    }
    if (auto name = StringMember(body, "name", false, error)) {
        auto kept = TableName(*name);
        if (!kept) {
            error = "name: at most 10 characters of the table's own (letters, space and \\ ] ^ _ `)";
            return out;
        }
        s.Name = std::move(*kept);
    }
    // Catches a name that is no string: StringMember gave nothing, so the block above was skipped.
    if (!error.empty()) return out;
    if (const auto it = body.find("claimed"); it != body.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "claimed must be an object";
            return out;
        }
        s.ClaimedScore = WholeMember(*it, "score", 0, INT32_MAX, error);
        if (!error.empty()) return out;
        s.ClaimedLevel = WholeMember(*it, "level", 1, 40, error);
        if (!error.empty()) return out;
    }
    out.Value = std::move(s);
    return out;
}

// Name and the claims stay out, so the same run sent under another name has the same digest.
// Leaving frames out equals sending the value it defaults to, as Frames is already settled.
std::string Submission::Digest() const {
    // Each part's own digest, so no two different submissions run together into one text.
    return Sha256Hex(Sha256Hex(Version) + Sha256Hex(Recording) + std::to_string(Frames) + Sha256Hex(Pass) +
                     Sha256Hex(Scores) + (MusicOn ? "on" : "off"));
}

// The files may hold any bytes, which a JSON string can't carry as they are, hence base64.
nlohmann::json Submission::RecordingJson() const {
    return {{"version", Version},
            {"recording", Recording},
            {"frames", Frames},
            {"pass", Base64Encode(Pass)},
            {"scores", Base64Encode(Scores)},
            {"settings", {{"music", MusicOn ? "on" : "off"}}}};
}

}  // namespace orvanta::hall
