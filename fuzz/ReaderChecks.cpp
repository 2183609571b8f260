/*
 * Feeds arbitrary bytes to the readers of input scripts, line lists, score files, settings and
 * MIDI tunes, and tests what must hold whatever the bytes are. A check returns an empty string
 * when all holds, or else the reason for the first rule found broken, on which RunCheck in
 * FuzzMain.h stops the run. Most rest on a round trip: read the bytes, write the result out, read
 * that again and compare the two readings. The score check also takes its entries through the
 * high-score screen.
 */
#include "ReaderChecks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "app/Settings.h"
#include "game/Constants.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/FileHeaders.h"
#include "kit/InputScript.h"
#include "kit/MidiNotes.h"
#include "kit/StringList.h"
#include "progress/LevelCodes.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"

namespace orvanta::fuzz {

namespace {

bool SameEvent(const ScriptEvent& a, const ScriptEvent& b) {
    return a.Frame == b.Frame && a.Type == b.Type && a.A == b.A && a.B == b.B && a.Down == b.Down &&
           a.Seconds == b.Seconds;
}

std::string WrittenAsFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// XOR with the same key undoes itself, so this one step turns entries back into file bytes. The
// line ends are added afterwards, unscrambled, since CheckScoreFile expects one entry for each
// line of the raw bytes.
std::string ScrambledFile(const std::vector<std::string>& entries) {
    std::vector<std::string> lines = entries;
    for (auto& line : lines)
        for (char& c : line) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ ScoreKey);
    return WrittenAsFile(lines);
}

// One visit of the high-score screen with the given score: placement, drawing, and a name
// typed and partly taken back. Enter is left out, since it writes the file.
std::string VisitScoreScreen(Game& g, const std::vector<std::string>& entries, std::int32_t score) {
    // One Game serves all five scores, so whatever the visit before left, such as the placed flag
    // and the typed name, is cleared first.
    g.ScoreTable = entries;
    g.Score = score;
    g.ScorePlaced = 0;
    g.NameEntryActive = 0;
    g.NameLength = 0;
    g.PlayerName.clear();
    g.ScoresActive = 1;
    ScoresFrame(g);
    if (g.ScoreTable.size() != entries.size()) return "placing a score changed the table's length";
    if (g.ScorePlaced) {
        if (g.InsertedRow < 0 || static_cast<std::size_t>(g.InsertedRow) >= entries.size())
            return "the placed row lies outside the table";
        // No name has been typed yet, so a score of 0 has to stand as "|0".
        if (g.ScoreTable[static_cast<std::size_t>(g.InsertedRow)] != std::string("|").append(std::to_string(score)))
            return "the placed entry is not the empty name and the score";
    }
    for (char c : std::string("abc\x08z ")) {
        // Cleared before each key, so that no lock left by the key or frame before carries over.
        g.InputLock = 0;
        NameEntryKeyPress(g, c);
        ScoresFrame(g);
    }
    if (g.PlayerName.size() > 10) return "the name grew past ten characters";
    return "";
}

}  // namespace

std::string CheckInputScript(std::string_view bytes) {
    const InputScriptResult parsed = ParseInputScript(bytes);
    // A rejected script owes three things: a message that starts with its line, a message that
    // fits on one line, and no events left half read.
    if (!parsed.Error.empty()) {
        if (parsed.Error.rfind("line ", 0) != 0) return "an error does not name its line: " + parsed.Error;
        if (parsed.Error.find('\n') != std::string::npos) return "an error takes more than one line";
        if (!parsed.Script.Events.empty()) return "a rejected script still has events";
        return "";
    }
    const auto& events = parsed.Script.Events;
    std::string text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0 && events[i].Frame < events[i - 1].Frame) return "events out of frame order";
        text += FormatScriptEvent(events[i]) + "\n";
    }
    const InputScriptResult again = ParseInputScript(text);
    if (!again.Error.empty()) return "an event's own text does not read back: " + again.Error;
    if (again.Script.Events.size() != events.size()) return "events lost when read back";
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!SameEvent(events[i], again.Script.Events[i])) return "an event reads back different: " + text;
    return "";
}

std::string CheckLineSplitter(std::string_view bytes) {
    const std::vector<std::string> lines = SplitLines(bytes);
    // The text ends at the first NUL: "ab\0cd" counts as "ab". With none, find gives npos, the
    // largest size, and the minimum takes the whole input.
    const std::string_view text = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    std::string joined, expected;
    for (const auto& line : lines) {
        // The length is given because a plain literal would end at its NUL and leave that
        // character out of the search.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return "a line holds a line end or a NUL";
        joined += line;
    }
    for (char c : text)
        if (c != '\r' && c != '\n') expected += c;
    // This shows that no character was lost, added or moved, but not where the cuts fell: "a\r\nb"
    // gives "ab" on both sides.
    if (joined != expected) return "the lines are not the text between its line ends";
    if (SplitLines(text) != lines) return "bytes after a NUL changed the lines";
    if (SplitLines(WrittenAsFile(lines)) != lines) return "the lines do not read back once written";
    return "";
}

std::string CheckScoreFile(std::string_view bytes) {
    const std::vector<std::string> entries = ScoreEntriesOf(bytes);
    if (entries.size() != SplitLines(bytes).size()) return "entries and file lines differ in number";
    if (ScoreEntriesOf(ScrambledFile(entries)) != entries) return "the entries do not read back once written";

    Game g;
    g.ShowFileError = [](const std::string&) {};
    std::int32_t fromBytes = 0;
    // Up to four leading bytes become a score, so the input can choose it; bytes not there stay
    // zero. Copied rather than cast, since the input need not be aligned for an integer.
    if (!bytes.empty()) std::memcpy(&fromBytes, bytes.data(), std::min(bytes.size(), sizeof fromBytes));
    for (std::int32_t score : {std::int32_t{0}, std::int32_t{1}, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min(), fromBytes})
        if (std::string what = VisitScoreScreen(g, entries, score); !what.empty()) return what;
    return "";
}

std::string CheckSettingsFile(std::string_view bytes) {
    // The NUL test below needs lines that hold one, which SplitLines, ending at the first NUL,
    // would not deliver.
    const std::vector<std::string> lines = SplitEveryLine(bytes);
    std::vector<std::string> problems;
    const Settings settings = ParseSettings(lines, problems);
    for (const auto& problem : problems) {
        if (problem.rfind("line ", 0) != 0) return "a problem does not name its line: " + problem;
        if (problem.size() > 300) return "a problem echoes too much of the file";
        for (const char c : problem) {
            // As a signed char, a byte from 0x80 up is negative and would pass for a control
            // character below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) return "a problem echoes a control character";
        }
    }
    if (settings.WindowWidth < 100 || settings.WindowWidth > 16384 || settings.WindowHeight < 100 ||
        settings.WindowHeight > 16384 || settings.SoundVolume < 0 || settings.SoundVolume > 100 ||
        settings.MusicVolume < 0 || settings.MusicVolume > 100)
        return "a setting out of its range was taken";

    // A line holding a NUL is a bad line like any other: without it, the rest reads the same.
    std::vector<std::string> withoutNul;
    for (const auto& line : lines)
        if (line.find('\0') == std::string::npos) withoutNul.push_back(line);
    // Not looked at: with lines taken out, the line numbers in the problems may shift.
    std::vector<std::string> ignored;
    if (!(ParseSettings(withoutNul, ignored) == settings)) return "a NUL changed what the other lines say";

    std::vector<std::string> again;
    if (!(ParseSettings(SplitEveryLine(FormatSettings(settings)), again) == settings) || !again.empty())
        return "the settings do not read back once written";
    return "";
}

std::string CheckTuneReader(std::string_view bytes) {
    // One below the largest number, so that the limit plus one, as far as counting may go, does
    // not wrap to 0.
    const TuneNotes all = CountTuneNotes(bytes, std::numeric_limits<std::uint64_t>::max() - 1);
    if (all.MostAtOnce > all.Notes) return "more notes sound at once than were played";
    if (all.MostInOneSecond > all.Notes) return "more notes start within a second than were played";
    if (!all.Problem.empty() && all.Problem.find('\n') != std::string::npos)
        return "a problem takes more than one line";
    // Counting that stops early stops right after its limit, and below it counts the same.
    for (std::uint64_t stop : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}}) {
        const TuneNotes some = CountTuneNotes(bytes, stop);
        if (some.Notes > stop + 1) return "counting went on past its limit";
        // At or below the limit the whole tune was counted, so the figures have to match. With a
        // limit of 7, a readable tune of 5 notes has to give the same three figures, while one of
        // 100 may stop at 8 and is not compared.
        if (some.Notes <= stop && all.Problem.empty() &&
            (some.Notes != all.Notes || some.MostAtOnce != all.MostAtOnce ||
             some.MostInOneSecond != all.MostInOneSecond))
            return "counting that stops early counts otherwise below its limit";
    }
    const std::string refusal = CheckTune(bytes);
    if (refusal.find('\n') != std::string::npos) return "a refusal takes more than one line";
    // This and the next test hold one way only: a tune that breaks a rule has to be refused, but a
    // refusal for some other reason is no finding.
    if (!CheckMidiChunks(bytes).empty() && refusal.empty()) return "a tune whose chunks do not fit is taken";
    if (refusal.empty() && (!all.Problem.empty() || all.Notes > MaxTuneNotes || all.MostAtOnce > MaxTuneNotesAtOnce ||
                            all.MostInOneSecond > MaxTuneNotesInOneSecond))
        return "a tune beyond its limits is taken";
    return "";
}

}  // namespace orvanta::fuzz
