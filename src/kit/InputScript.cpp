/*
 * Turns the text of an input script into a list of events ordered by frame, and writes an event
 * back as a line. ParseInputScript cuts the text into lines, drops what follows a '#', splits the
 * rest into words and has ParseLine check them against the form its event kind requires. The first
 * bad line ends the reading with a numbered message and no events. The words are views into the
 * caller's text, which must outlive the parse; the events hold plain numbers and do not depend on
 * it.
 */
#include "kit/InputScript.h"

#include <algorithm>
#include <charconv>

#include "kit/FileLimits.h"
#include "kit/Printable.h"

namespace orvanta {

namespace {

// The whole word must be the number: from_chars stops at the first stray character, so "12x" fails
// on ptr, and a value too large for 64 bits fails on ec. A number outside low to high has already
// been stored in value when false comes back.
bool ParseInt(std::string_view word, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Views into the line, so that millions of short lines cost no allocation each.
std::vector<std::string_view> Words(std::string_view line) {
    // '\r' counts as a blank, so lines ending in "\r\n" read the same as those ending in "\n".
    constexpr std::string_view Blanks = " \t\r\v\f";
    std::vector<std::string_view> words;
    for (std::size_t at = line.find_first_not_of(Blanks); at != std::string_view::npos;) {
        // The last word has no blank after it, so npos is clamped to the line's length; the search
        // from there then finds nothing and ends the loop.
        const std::size_t end = std::min(line.find_first_of(Blanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(Blanks, end);
    }
    return words;
}

// Reads one non-empty line into event; returns what is wrong with it, or empty.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptEvent& event) {
    std::int64_t frame = 0, a = 0, b = 0;
    // The upper limit keeps the frame within a 32-bit int. w[0] must exist, which the caller
    // ensures by skipping lines without words.
    if (!ParseInt(w[0], 0, 2'000'000'000, frame)) return "bad frame number '" + Printable(w[0], 40) + "'";
    event.Frame = static_cast<int>(frame);
    if (w.size() < 2) return "missing event after the frame number";
    const std::string_view kind = w[1];
    auto needs = [&](std::size_t n) { return w.size() == n; };
    auto upDown = [&](std::string_view word, bool& down) {
        if (word == "down") return down = true, true;
        if (word == "up") return down = false, true;
        return false;
    };
    // Clock is handled before the check that frames count from 1, which is how "0 clock 100" gets
    // through while "0 key 57 down" is refused.
    if (kind == "clock") {
        if (!needs(3) || !ParseInt(w[2], 0, INT64_MAX, a)) return "clock needs seconds (0 or more)";
        event.Type = ScriptEvent::Kind::Clock;
        event.Seconds = a;
        return "";
    }
    if (frame < 1) return "frames count from 1";
    if (kind == "key") {
        event.Type = ScriptEvent::Kind::Key;
        // The word count is tested first, so the short circuit keeps w[2] and w[3] from being read
        // on a short line.
        if (!needs(4) || !ParseInt(w[2], 0, 255, a) || !upDown(w[3], event.Down))
            return "key needs a scan code 0-255 and down or up";
        event.A = static_cast<int>(a);
    } else if (kind == "mouse") {
        event.Type = ScriptEvent::Kind::Mouse;
        if (!needs(4) || !ParseInt(w[2], -100000, 100000, a) || !ParseInt(w[3], -100000, 100000, b))
            return "mouse needs x and y";
        event.A = static_cast<int>(a);
        event.B = static_cast<int>(b);
    } else if (kind == "button") {
        event.Type = ScriptEvent::Kind::Button;
        if (!needs(3) || !upDown(w[2], event.Down)) return "button needs down or up";
    } else if (kind == "char") {
        event.Type = ScriptEvent::Kind::Char;
        if (!needs(3) || !ParseInt(w[2], 0, 255, a)) return "char needs a code 0-255";
        event.A = static_cast<int>(a);
    } else {
        return "unknown event '" + Printable(kind, 40) + "'";
    }
    return "";
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text) {
    InputScriptResult result;
    std::size_t lineNumber = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Tested before the line is parsed but after blank lines are skipped: exactly
        // MaxScriptEvents events pass, even with comments after them.
        if (result.Script.Events.size() == MaxScriptEvents) {
            result.Error =
                "line " + std::to_string(lineNumber) + ": more than " + std::to_string(MaxScriptEvents) + " events";
            result.Script.Events.clear();
            return result;
        }
        ScriptEvent event;
        if (std::string what = ParseLine(words, event); !what.empty()) {
            result.Error = "line " + std::to_string(lineNumber) + ": " + what;
            result.Script.Events.clear();
            return result;
        }
        result.Script.Events.push_back(event);
        if (end == text.size()) break;
    }
    // Lines may name frames in any order. The sort has to be stable, or a key's down and up within
    // one frame could change places.
    std::stable_sort(result.Script.Events.begin(), result.Script.Events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.Frame < y.Frame; });
    return result;
}

// Ranges are not checked here: a key event with A at 300 gives a line that ParseInputScript
// refuses. The text carries no newline.
std::string FormatScriptEvent(const ScriptEvent& e) {
    std::string frame = std::to_string(e.Frame) + " ";
    switch (e.Type) {
        case ScriptEvent::Kind::Key: return frame + "key " + std::to_string(e.A) + (e.Down ? " down" : " up");
        case ScriptEvent::Kind::Mouse: return frame + "mouse " + std::to_string(e.A) + " " + std::to_string(e.B);
        case ScriptEvent::Kind::Button: return frame + (e.Down ? "button down" : "button up");
        case ScriptEvent::Kind::Char: return frame + "char " + std::to_string(e.A);
        case ScriptEvent::Kind::Clock: return frame + "clock " + std::to_string(e.Seconds);
    }
    return frame;
}

}  // namespace orvanta
