#pragma once
// What a MIDI tune asks of the synthesiser: how many notes it plays and how many sound at once.
// The synthesiser's cost grows with both, and a few hundred kilobytes of notes could keep it
// busy for minutes; the tune is walked event by event before it is handed over.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

struct TuneNotes {
    std::uint64_t Notes = 0;            // note-ons of a velocity above 0, in every track
    std::uint64_t MostAtOnce = 0;       // the most notes sounding together, over all tracks and channels
    std::uint64_t MostInOneSecond = 0;  // the most notes starting within one second, at the tune's tempo
    std::string Problem;                // why the tracks could not be walked; empty when they could
};

// Walks every track of a standard MIDI file. Counting stops, and MostAtOnce and MostInOneSecond
// stay 0, once there are more than stopAfterNotes notes. Any bytes are safe: every length is checked against its
// chunk, and each step of the walk moves forward.
TuneNotes CountTuneNotes(std::string_view file, std::uint64_t stopAfterNotes);

}  // namespace orvanta
