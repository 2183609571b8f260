/*
 * Builds the comment lines that open a recording and reads them back. HeadAtStart collects the
 * version, the music setting and the bytes of two table files. FormatRecordingHead turns them into
 * text, with the tables in Base64 so that newlines or other bytes in them cannot break a line.
 * FindRecordingHead reverses this and gives back either a complete head or nothing.
 */
#include "app/RecordingHead.h"

#include <map>

#include "app/Base64.h"
#include "game/GameFiles.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

constexpr std::string_view FirstLine = "# orvanta recording";

// A table that cannot be read travels as a missing one: the replay then starts as this run did.
std::string TableBytes(const GameFiles& files, const std::string& name, std::size_t limit) {
    return ReadFileBytes(files.PathOf(name), limit).value_or(std::string());
}

}  // namespace

const char* RecordingVersion() { return ORVANTA_VERSION; }

RecordingHead HeadAtStart(const GameFiles& files, bool musicOn) {
    RecordingHead head;
    head.Version = RecordingVersion();
    head.MusicOn = musicOn;
    head.Pass = TableBytes(files, "data/pass.txt", MaxLevelCodeFileBytes);
    head.Scores = TableBytes(files, "data/scores.sco", MaxScoreFileBytes);
    return head;
}

std::string FormatRecordingHead(const RecordingHead& head) {
    std::string text(FirstLine);
    text += "\n# version " + head.Version + "\n# music ";
    text += head.MusicOn ? "on" : "off";
    text += "\n# pass " + Base64Encode(head.Pass) + "\n# scores " + Base64Encode(head.Scores) + "\n";
    return text;
}

std::optional<RecordingHead> FindRecordingHead(std::string_view recording) {
    std::map<std::string, std::string, std::less<>> fields;
    bool first = true;
    while (!recording.empty()) {
        const std::size_t end = recording.find('\n');
        std::string_view line = recording.substr(0, end);
        // With no newline left, substr above has taken the whole rest, and emptying the view ends
        // the loop.
        recording = end == std::string_view::npos ? std::string_view() : recording.substr(end + 1);
        // Lines that end in CR LF are read like those that end in LF alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != FirstLine) return std::nullopt;
            first = false;
            continue;
        }
        // The head ends at the first line that is not one of its comments.
        if (line.substr(0, 2) != "# ") break;
        line.remove_prefix(2);
        const std::size_t space = line.find(' ');
        const std::string key(line.substr(0, space));
        // A key given twice is refused, as nothing says which value counts. An unknown key is
        // stored but not looked up later, so it does no harm.
        if (fields.count(key) != 0) return std::nullopt;
        // A key without a space gets an empty value, so "# pass" and "# pass " read alike.
        fields[key] = space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
    }
    const auto field = [&](std::string_view key) -> const std::string* {
        const auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    };
    const std::string *version = field("version"), *music = field("music"), *pass = field("pass"),
                      *scores = field("scores");
    // The two tables need only be present here: an empty value stands for a missing file.
    if (!version || version->empty() || !music || (*music != "on" && *music != "off") || !pass || !scores)
        return std::nullopt;
    auto passBytes = Base64Decode(*pass);
    auto scoresBytes = Base64Decode(*scores);
    if (!passBytes || !scoresBytes) return std::nullopt;
    return RecordingHead{*version, *music == "on", std::move(*passBytes), std::move(*scoresBytes)};
}

}  // namespace orvanta
