// music/1.mid: our own cheerful tune in C major at 136 beats per minute, about 99 seconds.
// Form: intro (4 bars), A (16), B (16), A again with bells and strings (16), and a 4-bar ending
// that turns on G7 back towards the intro's C, so the tune runs on naturally when restarted.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "FileOutput.h"
#include "Generators.h"
#include "MidiWriter.h"
#include "MusicNotation.h"

namespace assetgen {
namespace {

using namespace notation;

constexpr int TicksPerQuarter = 480;
constexpr std::uint32_t EighthTicks = TicksPerQuarter / 2;
constexpr std::uint32_t SixteenthTicks = TicksPerQuarter / 4;
constexpr std::uint32_t BarTicks = EighthsPerBar * EighthTicks;
constexpr double BeatsPerMinute = 136.0;

// General MIDI channels, counted from 0 (9 is the drum channel), and programs.
namespace channel {
constexpr int Lead = 0, Bass = 1, Keys = 2, Strings = 3, Vibes = 4, Bells = 5, Drums = 9;
}
namespace program {
constexpr int SquareLead = 80, SynthBass = 38, ElectricPiano = 4, StringEnsemble = 48, Vibraphone = 11, Glockenspiel = 9;
}
namespace drum {
constexpr int Kick = 36, Snare = 38, ClosedHat = 42, OpenHat = 46, Crash = 49, Ride = 51, Tambourine = 54;
constexpr int LowTom = 45, MidTom = 47, HighTom = 50;
}

// ---- The drum grooves: one bar of sixteenths per instrument. ----

struct DrumLine {
    int key;
    std::string_view pattern;
};
using DrumBar = std::vector<DrumLine>;

struct Groove {
    DrumBar main;
    DrumBar pickup;  // every eighth bar, leading into the next phrase
    DrumBar fill;    // last bar of a section
};

const DrumBar TomFill = {
    {drum::Kick,      "X.....x.X......."},
    {drum::Snare,     "....X.........xX"},
    {drum::ClosedHat, "x.o.x.o........."},
    {drum::HighTom,   "........Xx......"},
    {drum::MidTom,    "..........Xx...."},
    {drum::LowTom,    "............Xx.."},
};

const Groove IntroGroove = {
    .main = {{drum::Kick, "X.......x......."}, {drum::ClosedHat, "x.o.x.o.x.o.x.o."}},
    .pickup = {{drum::Kick, "X.......x......."}, {drum::ClosedHat, "x.o.x.o.x.o.x.o."}},
    .fill = {{drum::Kick, "X.......x......."}, {drum::Snare, "....X...x.x.XxXx"}, {drum::ClosedHat, "x.o.x.o........."}},
};

const Groove VerseGroove = {
    .main = {{drum::Kick, "X.....x.x......."}, {drum::Snare, "....X.......X..."},
             {drum::ClosedHat, "x.o.x.o.x.o.x..."}, {drum::OpenHat, "..............x."}},
    .pickup = {{drum::Kick, "X.....x.x.....x."}, {drum::Snare, "....X.......X.ox"},
               {drum::ClosedHat, "x.o.x.o.x.o.x.o."}},
    .fill = TomFill,
};

const Groove BridgeGroove = {
    .main = {{drum::Kick, "X.......x..x...."}, {drum::Snare, "....X.......X..."},
             {drum::Ride, "x.o.x.o.x.o.x.o."}, {drum::Tambourine, "....x.......x..."}},
    .pickup = {{drum::Kick, "X.......x..x..x."}, {drum::Snare, "....X.......X.x."},
               {drum::Ride, "x.o.x.o.x.o.x.o."}},
    .fill = TomFill,
};

// ---- The sections: melody bar by bar, the chord chart, and how each is accompanied. ----

struct Arrangement {
    std::string_view bass;   // one bar of bass, see ParseBassBar
    std::string_view keys;   // eighths of the electric-piano comping; empty for none
    bool strings;            // sustained chords
    bool vibes;              // rolling arpeggio
    bool bells;              // glockenspiel doubling the melody
    const Groove* groove;
    bool crash;              // cymbal on the first beat
};

struct Section {
    std::vector<std::string_view> melody;  // one entry per bar
    std::string_view chords;
    Arrangement arrangement;
};

constexpr std::string_view PulseBass = "R:3 R:1 F:2 O:2";
constexpr std::string_view BouncyBass = "R:2 O:1 R:1 F:2 O:1 F:1";
constexpr std::string_view LiltingBass = "R:3 F:1 O:2 F:2";
constexpr std::string_view OffbeatKeys = ".x.x.x.x";
constexpr std::string_view SyncopatedKeys = "x--x--x-";

const std::vector<std::string_view> VerseMelody = {
    "e5:2 g5:1 c6:1 r:1 g5:1 e5:2",  "d5:1 e5:1 g5:2 b5:3 r:1",
    "a5:2 c6:1 a5:1 f5:2 a5:2",      "g5:3 f5:1 e5:1 d5:1 b4:2",
    "e5:2 g5:1 c6:1 r:1 g5:1 e6:2",  "d6:1 c6:1 b5:2 g5:3 r:1",
    "f5:1 e5:1 d5:1 f5:1 a5:2 c6:2", "b5:2 a5:1 g5:1 d5:4",
    "c6:2 a5:1 f5:1 c6:2 d6:2",      "b5:2 g5:1 d5:1 b5:2 c6:1 b5:1",
    "g5:2 e5:1 b4:1 e5:2 g5:2",      "a5:3 g5:1 e5:2 c5:2",
    "d5:1 f5:1 a5:1 d6:1 c6:2 a5:2", "b5:1 d6:1 b5:1 g5:1 f5:2 d5:2",
    "e5:2 c5:1 e5:1 g5:2 c6:2",      "c6:4 r:2 g5:1 b5:1",
};
constexpr std::string_view VerseChords = "C | Em | F | G | C | Em | Dm | G | F | G | Em | Am | Dm | G | C | C";

const std::vector<std::string_view> BridgeMelody = {
    "a5:3 e5:1 r:1 a5:1 b5:1 c6:1",  "c6:2 a5:2 f5:3 r:1",
    "g5:3 e5:1 r:1 g5:1 a5:1 g5:1",  "g5:2 d5:2 b4:3 r:1",
    "a5:3 e5:1 r:1 a5:1 b5:1 c6:1",  "d6:2 c6:2 a5:3 r:1",
    "f6:2 e6:1 d6:1 a5:2 f5:2",      "e5:2 g#5:2 b5:2 d6:2",
    "c6:3 a5:1 r:1 f5:1 g5:1 a5:1",  "b5:3 g5:1 r:1 d5:1 e5:1 f5:1",
    "g5:2 b5:2 e6:3 r:1",            "c6:1 b5:1 a5:1 g5:1 a5:4",
    "f5:2 a5:2 d6:2 c6:1 a5:1",      "bb5:3 f5:1 d5:2 f5:2",
    "g5:2 b5:1 d6:1 g6:3 r:1",       "f6:1 d6:1 b5:1 g5:1 f5:2 d5:2",
};
constexpr std::string_view BridgeChords = "Am | F | C | G | Am | F | Dm | E7 | F | G | Em | Am | Dm | Bb | G | G7";

std::vector<std::string_view> ReturnMelody() {
    std::vector<std::string_view> melody = VerseMelody;
    melody.back() = "c6:6 r:2";  // lands on C, the ending takes over
    return melody;
}

std::vector<Section> Composition() {
    return {
        {{"r:8", "r:8", "r:8", "r:4 g5:1 f5:1 e5:1 d5:1"}, "C | F | C | G",
         {PulseBass, "", false, true, false, &IntroGroove, false}},
        {VerseMelody, VerseChords, {BouncyBass, OffbeatKeys, false, false, false, &VerseGroove, true}},
        {BridgeMelody, BridgeChords, {LiltingBass, SyncopatedKeys, true, true, false, &BridgeGroove, true}},
        {ReturnMelody(), VerseChords, {BouncyBass, OffbeatKeys, true, false, true, &VerseGroove, true}},
        {{"a5:2 c6:2 f6:3 r:1", "g6:2 f6:1 d6:1 b5:2 g5:2", "e6:2 d6:1 c6:1 a5:2 e5:2", "d5:1 f5:1 a5:1 d6:1 b5:2 g5:2"},
         "F | G | C Am | Dm G7",
         {BouncyBass, OffbeatKeys, true, true, true, &VerseGroove, true}},
    };
}

// ---- Turning sections into MIDI events. ----

struct Instrument {
    std::string_view name;
    int channel;
    int program;
    int volume;
    int pan;
};

const std::vector<Instrument> Instruments = {
    {"Lead", channel::Lead, program::SquareLead, 96, 64},
    {"Bass", channel::Bass, program::SynthBass, 108, 64},
    {"Keys", channel::Keys, program::ElectricPiano, 76, 40},
    {"Strings", channel::Strings, program::StringEnsemble, 62, 88},
    {"Vibes", channel::Vibes, program::Vibraphone, 70, 96},
    {"Bells", channel::Bells, program::Glockenspiel, 58, 32},
    {"Drums", channel::Drums, 0, 100, 64},
};

constexpr int VolumeController = 7, PanController = 10, ReverbController = 91;

// The chord sounding at an eighth of a bar: the second chord of a two-chord bar owns its second half.
const Chord& ChordAt(const std::vector<Chord>& bar, int eighth) {
    return bar.size() == 2 && eighth >= EighthsPerBar / 2 ? bar[1] : bar[0];
}

bool ChordChangesAt(const std::vector<Chord>& bar, int eighth) {
    return eighth == 0 || (bar.size() == 2 && eighth == EighthsPerBar / 2);
}

// The chord's tones, each placed in the octave from `lowest` up, in rising order.
std::vector<int> Voicing(const Chord& chord, int lowest) {
    std::vector<int> keys;
    for (int interval : chord.intervals) {
        const int pitchClass = (chord.root + interval) % 12;
        keys.push_back(lowest + ((pitchClass - lowest) % 12 + 12) % 12);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

int BassKey(const Chord& chord, Degree degree) {
    constexpr int LowestRoot = 40;  // E2: roots fall between E2 and D#3
    const int root = LowestRoot + ((chord.root - LowestRoot) % 12 + 12) % 12;
    switch (degree) {
        case Degree::Root: return root;
        case Degree::Third: return root + chord.intervals[1];
        case Degree::Fifth: return root + 7;
        case Degree::Octave: return root + 12;
    }
    return root;
}

std::uint32_t At(std::uint32_t barStart, int eighth) { return barStart + static_cast<std::uint32_t>(eighth) * EighthTicks; }

// Slightly shorter than written, so repeated notes are heard as separate notes.
std::uint32_t Played(int eighths, std::uint32_t gap) { return static_cast<std::uint32_t>(eighths) * EighthTicks - gap; }

int MelodyVelocity(int eighth) { return eighth == 0 ? 104 : eighth % 2 == 0 ? 94 : 84; }

class Arranger {
public:
    explicit Arranger(std::vector<MidiTrack>& tracks) : tracks_(tracks) {}

    std::uint32_t Add(const Section& section, std::uint32_t start) {
        const auto chart = ParseChordChart(section.chords);
        if (chart.size() != section.melody.size()) throw std::invalid_argument("melody and chords differ in bars");
        const Arrangement& arrangement = section.arrangement;
        for (std::size_t bar = 0; bar < chart.size(); ++bar) {
            const std::uint32_t barStart = start + static_cast<std::uint32_t>(bar) * BarTicks;
            Melody(section.melody[bar], barStart, arrangement.bells);
            Bass(arrangement.bass, chart[bar], barStart);
            if (!arrangement.keys.empty()) Keys(arrangement.keys, chart[bar], barStart);
            if (arrangement.strings) Strings(chart[bar], barStart);
            if (arrangement.vibes) Vibes(chart[bar], barStart);
            Drums(*arrangement.groove, bar, chart.size(), barStart, arrangement.crash && bar == 0);
        }
        return start + static_cast<std::uint32_t>(chart.size()) * BarTicks;
    }

private:
    MidiTrack& Track(int channelNumber) {
        for (std::size_t i = 0; i < Instruments.size(); ++i) {
            if (Instruments[i].channel == channelNumber) return tracks_[i + 1];  // track 0 is the conductor
        }
        throw std::logic_error("no track for channel");
    }

    void Melody(std::string_view bar, std::uint32_t barStart, bool bells) {
        int eighth = 0;
        for (const MelodyNote& note : ParseMelodyBar(bar)) {
            if (note.key >= 0) {
                const std::uint32_t length = Played(note.eighths, note.eighths >= 4 ? 60 : 30);
                Track(channel::Lead).Note(At(barStart, eighth), length, channel::Lead, note.key, MelodyVelocity(eighth));
                if (bells) Track(channel::Bells).Note(At(barStart, eighth), length, channel::Bells, note.key, 72);
            }
            eighth += note.eighths;
        }
    }

    void Bass(std::string_view pattern, const std::vector<Chord>& bar, std::uint32_t barStart) {
        int eighth = 0;
        for (const BassNote& note : ParseBassBar(pattern)) {
            const Chord& chord = ChordAt(bar, eighth);
            // A new chord is always announced by its root.
            const Degree degree = ChordChangesAt(bar, eighth) ? Degree::Root : note.degree;
            Track(channel::Bass).Note(At(barStart, eighth), Played(note.eighths, 40), channel::Bass,
                                      BassKey(chord, degree), eighth == 0 ? 112 : 98);
            eighth += note.eighths;
        }
    }

    void Keys(std::string_view rhythm, const std::vector<Chord>& bar, std::uint32_t barStart) {
        for (const Hit& hit : ParseRhythm(rhythm)) {
            // Short stabs stay short; held chords ring almost to the next one.
            const std::uint32_t length = hit.length == 1 ? EighthTicks * 6 / 10 : Played(hit.length, 40);
            for (int key : Voicing(ChordAt(bar, hit.step), 60)) {
                Track(channel::Keys).Note(At(barStart, hit.step), length, channel::Keys, key, 70);
            }
        }
    }

    void Strings(const std::vector<Chord>& bar, std::uint32_t barStart) {
        const int span = EighthsPerBar / static_cast<int>(bar.size());
        for (std::size_t i = 0; i < bar.size(); ++i) {
            const int eighth = static_cast<int>(i) * span;
            for (int key : Voicing(bar[i], 55)) {
                Track(channel::Strings).Note(At(barStart, eighth), Played(span, 20), channel::Strings, key, 64);
            }
        }
    }

    void Vibes(const std::vector<Chord>& bar, std::uint32_t barStart) {
        // Up the chord and back down, one tone per eighth.
        constexpr int Shape[EighthsPerBar] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int eighth = 0; eighth < EighthsPerBar; ++eighth) {
            std::vector<int> tones = Voicing(ChordAt(bar, eighth), 60);
            const std::size_t count = tones.size();
            for (std::size_t i = 0; i < count; ++i) tones.push_back(tones[i] + 12);
            const int key = tones[static_cast<std::size_t>(Shape[eighth])];
            Track(channel::Vibes).Note(At(barStart, eighth), Played(1, 20), channel::Vibes, key, eighth % 2 == 0 ? 72 : 60);
        }
    }

    void Drums(const Groove& groove, std::size_t bar, std::size_t barCount, std::uint32_t barStart, bool crash) {
        const bool lastBar = bar + 1 == barCount;
        const bool pickupBar = !lastBar && (bar + 1) % 8 == 0;
        const DrumBar& pattern = lastBar ? groove.fill : pickupBar ? groove.pickup : groove.main;
        MidiTrack& track = Track(channel::Drums);
        for (const DrumLine& line : pattern) {
            for (const Hit& hit : ParseRhythm(line.pattern)) {
                track.Note(barStart + static_cast<std::uint32_t>(hit.step) * SixteenthTicks, SixteenthTicks, channel::Drums,
                           line.key, hit.velocity);
            }
        }
        if (crash) track.Note(barStart, 2 * EighthTicks, channel::Drums, drum::Crash, 110);
    }

    std::vector<MidiTrack>& tracks_;
};

}  // namespace

void WriteMusic(const std::filesystem::path& root) {
    std::vector<MidiTrack> tracks;
    tracks.emplace_back("Orvanta");
    tracks[0].Tempo(0, BeatsPerMinute);
    tracks[0].TimeSignature(0, 4, 4);
    for (const Instrument& instrument : Instruments) {
        MidiTrack& track = tracks.emplace_back(instrument.name);
        if (instrument.channel != channel::Drums) track.Program(0, instrument.channel, instrument.program);
        track.Controller(0, instrument.channel, VolumeController, instrument.volume);
        track.Controller(0, instrument.channel, PanController, instrument.pan);
        track.Controller(0, instrument.channel, ReverbController, 40);
    }

    Arranger arranger(tracks);
    std::uint32_t end = 0;
    for (const Section& section : Composition()) end = arranger.Add(section, end);

    WriteFileAtomically(root / "music" / "1.mid", EncodeMidiFile(TicksPerQuarter, tracks, end));
}

}  // namespace assetgen
