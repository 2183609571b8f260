/*
 * Parses the short text notation of the score into notes, chords, bass degrees and rhythm hits.
 * Melody and bass bars are lists of name:length tokens whose lengths must add up to a full bar,
 * chord charts are bars split by '|', and rhythms use one character per step. The parsers share a
 * splitter and a length reader. Malformed input of the kinds they check ends in
 * std::invalid_argument with the offending text quoted, so a caller gets a complete result or
 * none.
 */
#include "MusicNotation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace assetgen::notation {
namespace {

// Being noreturn, it lets functions end in a failing branch without a dummy return value.
[[noreturn]] void Fail(std::string_view what, std::string_view text) {
    throw std::invalid_argument(std::string(what) + ": \"" + std::string(text) + "\"");
}

// The parts are views into text, so the text must outlive them. Surrounding spaces are trimmed and
// empty parts dropped, which permits double spaces and a separator at either end.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // When no separator is left, find returns npos and min turns it into the end of the text.
        // start then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Digits are checked one by one, so signs, spaces and a second colon are refused. The token is
// passed along purely for the message.
int ParseCount(std::string_view digits, std::string_view token) {
    if (digits.empty()) Fail("missing length", token);
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') Fail("bad length", token);
        value = value * 10 + (c - '0');
    }
    if (value == 0) Fail("zero length", token);
    return value;
}

// Splits "name:length" and returns the length.
int LengthOf(std::string_view token, std::string_view& name) {
    // Splits at the first colon: "c5:2" sets name to "c5" and returns 2. name points into the
    // token's text.
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) Fail("missing ':length'", token);
    name = token.substr(0, colon);
    return ParseCount(token.substr(colon + 1), token);
}

// Catches a miscounted bar at once; otherwise the notes would spill into the next bar or leave a
// hole.
void CheckBarLength(int eighths, std::string_view bar) {
    if (eighths != EighthsPerBar) Fail("bar does not hold " + std::to_string(EighthsPerBar) + " eighths", bar);
}

// Semitones above C. The step from E to F and from B to C is 1, the others are 2. Upper and lower
// case are equal because melodies and chords share this table.
int PitchClass(char letter, std::string_view text) {
    switch (letter) {
        case 'c':
        case 'C': return 0;
        case 'd':
        case 'D': return 2;
        case 'e':
        case 'E': return 4;
        case 'f':
        case 'F': return 5;
        case 'g':
        case 'G': return 7;
        case 'a':
        case 'A': return 9;
        case 'b':
        case 'B': return 11;
        default: Fail("unknown note letter", text);
    }
}

}  // namespace

// Reads a letter, an optional '#' or 'b' and one octave digit, with "c4" as 60. In "bb3" the first
// b is the note and the second the flat: 12 * 4 + 10 = 58. The accidental is added without
// wrapping, so "cb4" correctly becomes 59, just below c4.
int ParsePitch(std::string_view name) {
    if (name.size() < 2) Fail("bad pitch", name);
    int pitchClass = PitchClass(name[0], name);
    std::size_t at = 1;
    if (name[at] == '#') {
        ++pitchClass;
        // A sharp with nothing after it, as in "c#", leaves the index at the end of the name; the
        // length test below comes first and stops it from being read.
        ++at;
    } else if (name[at] == 'b' && at + 1 < name.size()) {
        --pitchClass;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') Fail("bad octave", name);
    return 12 * (name[at] - '0' + 1) + pitchClass;
}

std::vector<MelodyNote> ParseMelodyBar(std::string_view bar) {
    std::vector<MelodyNote> notes;
    int total = 0;
    for (std::string_view token : Split(bar, ' ')) {
        std::string_view name;
        const int eighths = LengthOf(token, name);
        // A rest is stored as key -1, a value ParsePitch cannot return, as its lowest result is
        // 11.
        notes.push_back({name == "r" ? -1 : ParsePitch(name), eighths});
        total += eighths;
    }
    CheckBarLength(total, bar);
    return notes;
}

Chord ParseChord(std::string_view symbol) {
    if (symbol.empty()) Fail("empty chord", symbol);
    // The first letter is the root, and a 'b' right after it is a flat: "Bb7" has root 10 and
    // quality "7".
    int root = PitchClass(symbol[0], symbol);
    std::string_view quality = symbol.substr(1);
    if (!quality.empty() && quality.front() == '#') {
        ++root;
        quality.remove_prefix(1);
    } else if (!quality.empty() && quality.front() == 'b') {
        --root;
        quality.remove_prefix(1);
    }
    // Brings the root back to 0 to 11 after an accidental: "Cb" goes from -1 to 11 and "B#" from
    // 12 to 0.
    root = (root + 12) % 12;
    // Intervals are semitones above the root in rising order. The second entry must be the third,
    // because the bass reads it by index.
    if (quality.empty()) return {root, {0, 4, 7}};
    if (quality == "m") return {root, {0, 3, 7}};
    if (quality == "7") return {root, {0, 4, 7, 10}};
    if (quality == "m7") return {root, {0, 3, 7, 10}};
    if (quality == "maj7") return {root, {0, 4, 7, 11}};
    Fail("unknown chord quality", symbol);
}

std::vector<std::vector<Chord>> ParseChordChart(std::string_view chart) {
    std::vector<std::vector<Chord>> bars;
    for (std::string_view bar : Split(chart, '|')) {
        std::vector<Chord> chords;
        // Split drops blank parts, so a bar that gets here has at least one chord. A blank bar in
        // the chart vanishes and shows up later as a difference in the number of bars.
        for (std::string_view symbol : Split(bar, ' ')) chords.push_back(ParseChord(symbol));
        // The arranger can divide a bar only into halves, hence the limit of two.
        if (chords.size() > 2) Fail("more than two chords in a bar", bar);
        bars.push_back(std::move(chords));
    }
    return bars;
}

std::vector<BassNote> ParseBassBar(std::string_view bar) {
    std::vector<BassNote> notes;
    int total = 0;
    for (std::string_view token : Split(bar, ' ')) {
        std::string_view name;
        const int eighths = LengthOf(token, name);
        Degree degree;
        // Case matters here: "R" is the root and "r" a rest.
        if (name == "R")
            degree = Degree::Root;
        else if (name == "T")
            degree = Degree::Third;
        else if (name == "F")
            degree = Degree::Fifth;
        else if (name == "O")
            degree = Degree::Octave;
        else if (name == "r")
            degree = Degree::Rest;
        else
            Fail("unknown bass degree", token);
        notes.push_back({degree, eighths});
        total += eighths;
    }
    CheckBarLength(total, bar);
    return notes;
}

// Each character is one step and X, x and o are strokes of falling strength. The caller decides
// how long a step is. "X--." gives one hit at step 0 with length 3 and then a silent step.
std::vector<Hit> ParseRhythm(std::string_view pattern) {
    std::vector<Hit> hits;
    for (int step = 0; step < static_cast<int>(pattern.size()); ++step) {
        switch (pattern[static_cast<std::size_t>(step)]) {
            case 'X': hits.push_back({step, 1, 112}); break;
            case 'x': hits.push_back({step, 1, 88}); break;
            case 'o': hits.push_back({step, 1, 60}); break;
            case '-':
                // A hold must directly follow the sounding hit. In "x.-" the hit ends at step 1
                // and the hold stands at step 2, so it is refused.
                if (hits.empty() || hits.back().step + hits.back().length != step)
                    Fail("hold without a strike", pattern);
                ++hits.back().length;
                break;
            case '.': break;
            default: Fail("unknown rhythm mark", pattern);
        }
    }
    return hits;
}

}  // namespace assetgen::notation
