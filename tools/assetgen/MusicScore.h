#pragma once
// The tune as data: who plays, the drum grooves and the sections in playing order.
// Music.cpp turns it into MIDI events.

#include <string>
#include <string_view>
#include <vector>

namespace assetgen::score {

inline constexpr double BeatsPerMinute = 136.0;

// General MIDI channels, counted from 0 (9 is the drum channel).
namespace channel {
inline constexpr int Lead = 0, Bass = 1, Keys = 2, Strings = 3, Vibes = 4, Bells = 5, Flute = 6, Marimba = 7, Brass = 8,
                     Drums = 9;
}

struct Instrument {
    std::string_view name;
    int channel;
    int program;  // General MIDI, counted from 0; unused on the drum channel
    int volume;
    int pan;
};
std::vector<Instrument> Orchestra();

inline constexpr int CrashCymbal = 49;

struct DrumLine {
    int key;
    std::string_view pattern;  // one bar of sixteenths, see ParseRhythm
};
using DrumBar = std::vector<DrumLine>;

struct Groove {
    DrumBar main;
    DrumBar pickup;  // every eighth bar, leading into the next phrase
    DrumBar fill;    // last bar of a section
};

struct Arrangement {
    int voice;              // the channel that plays the melody
    bool bells;             // glockenspiel doubling the melody
    std::string_view bass;  // one bar, see ParseBassBar
    std::string_view keys;  // eighths of electric-piano comping; empty for none
    bool strings;           // sustained chords
    bool vibes;             // rolling arpeggio
    const Groove* groove;
    bool crash;  // cymbal on the section's first beat
};

struct Section {
    std::string_view name;
    std::vector<std::string_view> melody;  // one entry per bar, see ParseMelodyBar
    std::string chords;                    // see ParseChordChart
    Arrangement arrangement;
    int transpose = 0;  // semitones added to the melody and the chords
};

std::vector<Section> Composition();

}  // namespace assetgen::score
