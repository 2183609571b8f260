#pragma once
// Standard MIDI File (type 1) writer: events are collected per track at absolute ticks and
// encoded with delta times when the file is built.

#include <cstdint>
#include <string_view>
#include <vector>

#include "FileOutput.h"

namespace assetgen {

class MidiTrack {
public:
    explicit MidiTrack(std::string_view name);

    void Tempo(std::uint32_t tick, double beatsPerMinute);
    void TimeSignature(std::uint32_t tick, int numerator, int denominator);
    void Program(std::uint32_t tick, int channel, int program);
    void Controller(std::uint32_t tick, int channel, int controller, int value);
    // Note on at tick and note off at tick + length. Throws std::invalid_argument on values
    // outside the MIDI ranges, so a slip in the score cannot produce a broken file.
    void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

    // The MTrk chunk, closed by End of Track at endTick (or at the last event if that is later).
    Bytes Encode(std::uint32_t endTick) const;

private:
    // At one tick, note-offs go first so a repeated key is released before it is struck again.
    enum class Order { NoteOff, Meta, Setup, NoteOn };
    struct Event {
        std::uint32_t tick;
        Order order;
        Bytes data;
    };
    void Add(std::uint32_t tick, Order order, Bytes data);

    std::vector<Event> events_;
};

Bytes EncodeMidiFile(int ticksPerQuarter, const std::vector<MidiTrack>& tracks, std::uint32_t endTick);

}  // namespace assetgen
