// music/1.mid: the score of MusicScore.cpp arranged into a type-1 General MIDI file, one track per
// instrument after a conductor track that holds the tempo and the time signature.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FileOutput.h"
#include "Generators.h"
#include "MidiWriter.h"
#include "MusicNotation.h"
#include "MusicScore.h"

namespace assetgen {
namespace {

using namespace notation;
using namespace score;

constexpr int TicksPerQuarter = 480;
// With 480 ticks to the quarter an eighth is 240 ticks, a sixteenth 120, and a bar of eight
// eighths 1920. All the divisions are exact, so positions do not drift.
constexpr std::uint32_t EighthTicks = TicksPerQuarter / 2;
constexpr std::uint32_t SixteenthTicks = TicksPerQuarter / 4;
constexpr std::uint32_t BarTicks = EighthsPerBar * EighthTicks;

constexpr int VolumeController = 7, PanController = 10, ReverbController = 91;

// The remainder of a negative number is negative in C++, hence the second step: -1 gives 11, not
// -1.
int PitchClass(int key) { return (key % 12 + 12) % 12; }

// Works on a copy. Only the root moves, because a chord's other tones are stored as intervals
// above it.
std::vector<std::vector<Chord>> Transposed(std::vector<std::vector<Chord>> chart, int semitones) {
    for (auto& bar : chart) {
        for (Chord& chord : bar) chord.root = PitchClass(chord.root + semitones);
    }
    return chart;
}

std::vector<MelodyNote> Transposed(std::vector<MelodyNote> notes, int semitones) {
    for (MelodyNote& note : notes) {
        // Rests carry the key -1 and must keep it; shifted up by 2, a rest would become the
        // audible key 1.
        if (note.key >= 0) note.key += semitones;
    }
    return notes;
}

// The chord sounding at an eighth of a bar: the second chord of a two-chord bar owns its second half.
const Chord& ChordAt(const std::vector<Chord>& bar, int eighth) {
    // Relies on the bar having one or two chords, which ParseChordChart ensures. With eight
    // eighths the second chord takes over at eighth 4.
    return bar.size() == 2 && eighth >= EighthsPerBar / 2 ? bar[1] : bar[0];
}

// Must agree with ChordAt about where the second chord starts.
bool ChordChangesAt(const std::vector<Chord>& bar, int eighth) {
    return eighth == 0 || (bar.size() == 2 && eighth == EighthsPerBar / 2);
}

// A held note is heard against its chord: a melody note of a quarter or longer must be one of the
// tones of every chord it sounds over, or their ninth. Shorter notes may pass between them.
void CheckMelodyFitsChords(const std::vector<MelodyNote>& notes, const std::vector<Chord>& bar) {
    int eighth = 0;
    for (const MelodyNote& note : notes) {
        if (note.key >= 0 && note.eighths >= 2) {
            // Each eighth under the note is looked up separately, so a quarter that starts at
            // eighth 3 is checked against both chords of a split bar.
            for (int at = eighth; at < eighth + note.eighths; ++at) {
                const Chord& chord = ChordAt(bar, at);
                const int interval = PitchClass(note.key - chord.root);
                const auto& tones = chord.intervals;
                // Interval 2 is the ninth. Over a C major chord a held D, 2 semitones above the
                // root, passes, while a held F gives 5 and throws.
                if (interval != 2 && std::find(tones.begin(), tones.end(), interval) == tones.end()) {
                    throw std::invalid_argument("held note " + std::to_string(note.key) + " at eighth " +
                                                std::to_string(eighth) + " clashes with its chord");
                }
            }
        }
        eighth += note.eighths;
    }
}

// The chord's tones, each placed in the octave from `lowest` up, in rising order.
std::vector<int> Voicing(const Chord& chord, int lowest) {
    std::vector<int> keys;
    // Subtracting lowest before reducing to 0 to 11 puts every tone between lowest and lowest +
    // 11. For G major and lowest 60, the tones G, B and D become 67, 71 and 62, which the sort
    // turns into 62, 67, 71.
    for (int interval : chord.intervals) keys.push_back(lowest + PitchClass(chord.root + interval - lowest));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The third comes from the chord, so it is major or minor as needed, while the fifth is a fixed 7
// semitones, which holds for every quality ParseChord accepts. A C chord has its root at 40 + 8 =
// 48. Rest would fall through to the root, so the caller filters rests out first.
int BassKey(const Chord& chord, Degree degree) {
    constexpr int LowestRoot = 40;  // E2: roots fall between E2 and D#3
    const int root = LowestRoot + PitchClass(chord.root - LowestRoot);
    switch (degree) {
        case Degree::Third: return root + chord.intervals[1];
        case Degree::Fifth: return root + 7;
        case Degree::Octave: return root + 12;
        default: return root;
    }
}

// Ticks count from the start of the piece, not of the section, because barStart already includes
// the section's offset.
std::uint32_t At(std::uint32_t barStart, int eighth) {
    return barStart + static_cast<std::uint32_t>(eighth) * EighthTicks;
}

// Slightly shorter than written, so repeated notes are heard as separate notes.
std::uint32_t Played(int eighths, std::uint32_t gap) { return static_cast<std::uint32_t>(eighths) * EighthTicks - gap; }

// Accents by position in the bar: strongest on the first eighth, medium on the other beats,
// softest between beats.
int MelodyVelocity(int eighth) { return eighth == 0 ? 104 : eighth % 2 == 0 ? 94 : 84; }

// Writes sections one after another into the tracks. It keeps references to both vectors, so they
// must outlive it, and the track list must hold the conductor followed by one track per instrument
// in the same order. For each bar it parses and transposes the melody, checks it against the
// chords and then lets each enabled part add its own notes; the parts share nothing but the bar's
// chords and start tick.
class Arranger {
public:
    explicit Arranger(std::vector<MidiTrack>& tracks, const std::vector<Instrument>& orchestra)
        : tracks_(tracks), orchestra_(orchestra) {}

    // Appends the section at tick `start` and returns the tick where it ends.
    std::uint32_t Add(const Section& section, std::uint32_t start) {
        const auto chart = Transposed(ParseChordChart(section.chords), section.transpose);
        // Each bar of melody is paired with the chart's bar of the same index below, so the two
        // counts have to match before the loop starts.
        if (chart.size() != section.melody.size()) Fail(section, 0, "melody and chords differ in bars");
        const Arrangement& arrangement = section.arrangement;
        for (std::size_t bar = 0; bar < chart.size(); ++bar) {
            const std::uint32_t barStart = start + static_cast<std::uint32_t>(bar) * BarTicks;
            // Melody and chords move by the same number of semitones, so transposing cannot change
            // the result of the check that follows.
            const auto melody = Transposed(ParseMelodyBar(section.melody[bar]), section.transpose);
            try {
                CheckMelodyFitsChords(melody, chart[bar]);
            } catch (const std::invalid_argument& error) {
                // The check knows neither section nor bar, so its message is wrapped here with
                // both to lead straight to the place in the score.
                Fail(section, bar, error.what());
            }
            // The bells repeat the same notes on their own channel, with the flag set for the
            // softer, even playing.
            Melody(melody, barStart, arrangement.voice, false);
            if (arrangement.bells) Melody(melody, barStart, channel::Bells, true);
            Bass(arrangement.bass, chart[bar], barStart);
            if (!arrangement.keys.empty()) Keys(arrangement.keys, chart[bar], barStart);
            if (arrangement.strings) Strings(chart[bar], barStart);
            if (arrangement.vibes) Vibes(chart[bar], barStart);
            // A crash cymbal can sound only in the first bar of a section. The bar index and count
            // let Drums choose between the main pattern, the pickup and the fill.
            Drums(*arrangement.groove, bar, chart.size(), barStart, arrangement.crash && bar == 0);
        }
        // The returned tick is the start of the next section, so sections follow each other
        // without a gap.
        return start + static_cast<std::uint32_t>(chart.size()) * BarTicks;
    }

private:
    [[noreturn]] static void Fail(const Section& section, std::size_t bar, std::string_view what) {
        // Bars are counted from 0 in the code and from 1 in the message.
        throw std::invalid_argument(std::string(section.name) + ", bar " + std::to_string(bar + 1) + ": " +
                                    std::string(what));
    }

    // Finds the track by position: instrument i plays on track i + 1. A channel that is absent
    // from the orchestra is a mistake in the program and not in the score, hence logic_error.
    MidiTrack& Track(int channelNumber) {
        for (std::size_t i = 0; i < orchestra_.size(); ++i) {
            if (orchestra_[i].channel == channelNumber) return tracks_[i + 1];  // track 0 is the conductor
        }
        throw std::logic_error("no track for channel " + std::to_string(channelNumber));
    }

    // A doubling voice plays evenly and softer, under the accents of the melody's own voice.
    void Melody(const std::vector<MelodyNote>& notes, std::uint32_t barStart, int voice, bool doubling) {
        int eighth = 0;
        for (const MelodyNote& note : notes) {
            // A rest adds no event but still advances the position below.
            if (note.key >= 0) {
                // Half notes and longer leave a gap of 60 ticks, shorter ones 30: a half note
                // sounds for 900 of its 960 ticks, a quarter for 450 of 480.
                const std::uint32_t length = Played(note.eighths, note.eighths >= 4 ? 60 : 30);
                Track(voice).Note(At(barStart, eighth), length, voice, note.key,
                                  doubling ? 80 : MelodyVelocity(eighth));
            }
            eighth += note.eighths;
        }
    }

    void Bass(std::string_view pattern, const std::vector<Chord>& bar, std::uint32_t barStart) {
        int eighth = 0;
        // The pattern names chord degrees and not keys, so one pattern serves every bar of the
        // section whatever its chords.
        for (const BassNote& note : ParseBassBar(pattern)) {
            if (note.degree != Degree::Rest) {
                // The chord is taken where the note starts; a note held across the middle of the
                // bar keeps the earlier chord.
                const Chord& chord = ChordAt(bar, eighth);
                // A new chord is always announced by its root.
                const Degree degree = ChordChangesAt(bar, eighth) ? Degree::Root : note.degree;
                Track(channel::Bass)
                    .Note(At(barStart, eighth), Played(note.eighths, 40), channel::Bass, BassKey(chord, degree),
                          eighth == 0 ? 112 : 98);
            }
            eighth += note.eighths;
        }
    }

    void Keys(std::string_view rhythm, const std::vector<Chord>& bar, std::uint32_t barStart) {
        // One step of this pattern is an eighth, while a step of a drum pattern is a sixteenth.
        for (const Hit& hit : ParseRhythm(rhythm)) {
            // Short stabs stay short; held chords ring almost to the next one.
            const std::uint32_t length = hit.length == 1 ? EighthTicks * 6 / 10 : Played(hit.length, 40);
            // Placing the tones between 60 and 71 keeps successive chords close together instead
            // of jumping with their roots.
            for (int key : Voicing(ChordAt(bar, hit.step), 60)) {
                Track(channel::Keys).Note(At(barStart, hit.step), length, channel::Keys, key, 70);
            }
        }
    }

    void Strings(const std::vector<Chord>& bar, std::uint32_t barStart) {
        // One chord fills the bar and two take half each. The division needs at least one chord,
        // which the chart parser ensures.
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
            // The tones are followed by a copy one octave higher because the figure reaches index
            // 4 and a triad has only three tones. C major gives 60, 64, 67, 72, 76, 72, 67, 64.
            std::vector<int> tones = Voicing(ChordAt(bar, eighth), 60);
            // The count is taken before the loop, since the vector grows inside it.
            const std::size_t count = tones.size();
            for (std::size_t i = 0; i < count; ++i) tones.push_back(tones[i] + 12);
            const int key = tones[static_cast<std::size_t>(Shape[eighth])];
            Track(channel::Vibes)
                .Note(At(barStart, eighth), Played(1, 20), channel::Vibes, key, eighth % 2 == 0 ? 72 : 60);
        }
    }

    void Drums(const Groove& groove, std::size_t bar, std::size_t barCount, std::uint32_t barStart, bool crash) {
        // The last bar plays the fill. Otherwise every eighth bar plays the pickup, so a section
        // of 16 bars has its pickup in bar 8 and its fill in bar 16, where the fill wins.
        const bool lastBar = bar + 1 == barCount;
        const bool pickupBar = !lastBar && (bar + 1) % 8 == 0;
        const DrumBar& pattern = lastBar ? groove.fill : pickupBar ? groove.pickup : groove.main;
        MidiTrack& track = Track(channel::Drums);
        for (const DrumLine& line : pattern) {
            for (const Hit& hit : ParseRhythm(line.pattern)) {
                // Steps are sixteenths, so step 4 falls on the second beat, 480 ticks into the
                // bar. Each stroke lasts one sixteenth, whatever length the pattern gives it.
                track.Note(barStart + static_cast<std::uint32_t>(hit.step) * SixteenthTicks, SixteenthTicks,
                           channel::Drums, line.key, hit.velocity);
            }
        }
        if (crash) track.Note(barStart, 2 * EighthTicks, channel::Drums, CrashCymbal, 110);
    }

    std::vector<MidiTrack>& tracks_;
    const std::vector<Instrument>& orchestra_;
};

}  // namespace

void WriteMusic(const std::filesystem::path& root) {
    const std::vector<Instrument> orchestra = Orchestra();
    // The conductor has to be the first entry and the instruments must follow in orchestra order,
    // because the arranger finds tracks by that position.
    std::vector<MidiTrack> tracks;
    tracks.emplace_back("Orvanta");
    tracks[0].Tempo(0, BeatsPerMinute);
    tracks[0].TimeSignature(0, 4, 4);
    for (const Instrument& instrument : orchestra) {
        // This reference is valid only until the next emplace_back, which may move the tracks, so
        // it stays inside the loop body.
        MidiTrack& track = tracks.emplace_back(instrument.name);
        // The drum channel gets no program change; its key numbers select the instruments instead.
        if (instrument.channel != channel::Drums) track.Program(0, instrument.channel, instrument.program);
        track.Controller(0, instrument.channel, VolumeController, instrument.volume);
        track.Controller(0, instrument.channel, PanController, instrument.pan);
        track.Controller(0, instrument.channel, ReverbController, 40);
    }

    Arranger arranger(tracks, orchestra);
    std::uint32_t end = 0;
    // The end tick of one section is the start of the next, and the last one becomes the common
    // end of every track.
    for (const Section& section : Composition()) end = arranger.Add(section, end);

    WriteFileAtomically(root / "music" / "1.mid", EncodeMidiFile(TicksPerQuarter, tracks, end));
}

}  // namespace assetgen
