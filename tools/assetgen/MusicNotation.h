#pragma once
// The small text notation the tune is written in, so the score reads as music rather than numbers.
// Malformed notation throws std::invalid_argument, which stops the build with the culprit named.

#include <string_view>
#include <vector>

namespace assetgen::notation {

inline constexpr int EighthsPerBar = 8;

// "c4" is middle C (60); sharps "f#4", flats "bb3".
int ParsePitch(std::string_view name);

struct MelodyNote {
    int key;  // -1 for a rest
    int eighths;
};
// One bar: pitch (or r) and length in eighths, e.g. "e5:2 g5:1 r:1 c6:4". Must fill the bar.
std::vector<MelodyNote> ParseMelodyBar(std::string_view bar);

struct Chord {
    int root;                    // pitch class, 0 = C
    std::vector<int> intervals;  // semitones above the root, starting with 0
};
// "C", "Am", "E7", "Bb", "Gm7", "Fmaj7".
Chord ParseChord(std::string_view symbol);
// Bars separated by "|", each holding one chord or two (one per half bar): "C | Em | Dm G".
std::vector<std::vector<Chord>> ParseChordChart(std::string_view chart);

enum class Degree { Root, Third, Fifth, Octave, Rest };
struct BassNote {
    Degree degree;
    int eighths;
};
// "R" root, "T" third, "F" fifth, "O" octave, "r" rest, each with a length: "R:2 O:1 F:1 ...". Fills the bar.
std::vector<BassNote> ParseBassBar(std::string_view bar);

struct Hit {
    int step;
    int length;    // steps, including the "-" that hold it
    int velocity;  // "X" accent, "x" normal, "o" ghost
};
// A rhythm on a grid: "X" "x" "o" strike, "-" holds the previous strike, "." rests.
std::vector<Hit> ParseRhythm(std::string_view pattern);

}  // namespace assetgen::notation
