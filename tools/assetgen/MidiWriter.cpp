/*
 * Turns calls given in musical terms into the bytes of a Standard MIDI File. A track stores each
 * event as ready-made bytes with an absolute tick and a rank, so events may be added in any order.
 * Encoding sorts them, replaces the ticks by distances from the previous event, appends the end
 * marker and wraps the result in a chunk. The file encoder puts a header chunk in front and passes
 * the same end tick to each track.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// The parameter what goes into the message, so the exception names the quantity that was wrong.
void CheckRange(int value, int low, int high, const char* what) {
    if (value < low || value > high) {
        throw std::invalid_argument(std::string("MIDI ") + what + " out of range: " + std::to_string(value));
    }
}

// The low four bits of kind must be zero because the channel is placed there: 0x90 on channel 9
// gives 0x99. Channels count from 0 here.
std::uint8_t StatusByte(int kind, int channel) {
    CheckRange(channel, 0, 15, "channel");
    return static_cast<std::uint8_t>(kind | channel);
}

// The top bit marks a status byte in MIDI, so data is limited to 7 bits.
std::uint8_t DataByte(int value, const char* what) {
    CheckRange(value, 0, 127, what);
    return static_cast<std::uint8_t>(value);
}

// Writes 7 bits per byte, most significant group first, with the top bit set on all but the last
// byte. 480 splits into 3 and 0x60 and is written as 0x83 0x60; zero still yields one byte, thanks
// to the do loop. Five groups hold any 32-bit value.
void PutVariableLength(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void PutBigEndian(Bytes& out, std::uint32_t value, int byteCount) {
    // Keeps the low byteCount bytes: 480 in two bytes is 0x01 0xE0. byteCount must not exceed 4,
    // the width of the value.
    for (int i = byteCount - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutChunk(Bytes& out, std::string_view tag, const Bytes& body) {
    out.insert(out.end(), tag.begin(), tag.end());
    // The length field counts the body alone, without the tag and the field itself.
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

Bytes MetaEvent(std::uint8_t type, const Bytes& payload) {
    Bytes event = {0xFF, type};
    PutVariableLength(event, static_cast<std::uint32_t>(payload.size()));
    event.insert(event.end(), payload.begin(), payload.end());
    return event;
}

}  // namespace

// The name is the first event added, at tick 0, so the stable sort keeps it ahead of other meta
// events there.
MidiTrack::MidiTrack(std::string_view name) { Add(0, Order::Meta, MetaEvent(0x03, Bytes(name.begin(), name.end()))); }

void MidiTrack::Add(std::uint32_t tick, Order order, Bytes data) { events_.push_back({tick, order, std::move(data)}); }

void MidiTrack::Tempo(std::uint32_t tick, double beatsPerMinute) {
    // MIDI stores tempo as microseconds per quarter note in three bytes: 120 beats per minute
    // become 500000, or 0x07 0xA1 0x20.
    const auto microsPerQuarter = static_cast<std::uint32_t>(std::lround(60'000'000.0 / beatsPerMinute));
    Bytes payload;
    PutBigEndian(payload, microsPerQuarter, 3);
    Add(tick, Order::Meta, MetaEvent(0x51, payload));
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominator) {
    // The format stores the exponent of the denominator, so 4 is written as 2. For 3 the loop
    // stops at 4, which differs and is rejected, as are zero and negative values.
    int power = 0;
    while ((1 << power) < denominator) ++power;
    if ((1 << power) != denominator) throw std::invalid_argument("time signature denominator must be a power of two");
    // 24 clocks per metronome click, 8 thirty-seconds per quarter.
    const Bytes payload = {DataByte(numerator, "numerator"), static_cast<std::uint8_t>(power), 24, 8};
    Add(tick, Order::Meta, MetaEvent(0x58, payload));
}

void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
    Add(tick, Order::Setup, {StatusByte(0xC0, channel), DataByte(program, "program")});
}

void MidiTrack::Controller(std::uint32_t tick, int channel, int controller, int value) {
    Add(tick, Order::Setup, {StatusByte(0xB0, channel), DataByte(controller, "controller"), DataByte(value, "value")});
}

void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    // A note of zero length would have its note-off sorted ahead of its own note-on at the same
    // tick and would be left sounding.
    if (length == 0) throw std::invalid_argument("MIDI note of zero length");
    // The minimum is 1 because a note-on with velocity 0 means note-off in MIDI.
    CheckRange(velocity, 1, 127, "velocity");
    Add(tick, Order::NoteOn, {StatusByte(0x90, channel), DataByte(key, "key"), static_cast<std::uint8_t>(velocity)});
    Add(tick + length, Order::NoteOff, {StatusByte(0x80, channel), DataByte(key, "key"), 64});
}

Bytes MidiTrack::Encode(std::uint32_t endTick) const {
    std::vector<const Event*> ordered;
    ordered.reserve(events_.size());
    for (const Event& event : events_) ordered.push_back(&event);
    // Sorting pointers leaves the stored events untouched, so this const method can be called
    // again. Events with equal tick and rank keep the order in which they were added.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Event* a, const Event* b) {
        return a->tick != b->tick ? a->tick < b->tick : a->order < b->order;
    });

    Bytes body;
    std::uint32_t now = 0;
    for (const Event* event : ordered) {
        // The sort guarantees that ticks do not decrease, so this unsigned difference cannot wrap.
        PutVariableLength(body, event->tick - now);
        now = event->tick;
        body.insert(body.end(), event->data.begin(), event->data.end());
    }
    // Taking the later of the two ticks keeps the last distance from wrapping when an event lies
    // beyond endTick.
    PutVariableLength(body, std::max(endTick, now) - now);
    const Bytes endOfTrack = MetaEvent(0x2F, {});
    body.insert(body.end(), endOfTrack.begin(), endOfTrack.end());

    Bytes chunk;
    PutChunk(chunk, "MTrk", body);
    return chunk;
}

Bytes EncodeMidiFile(int ticksPerQuarter, const std::vector<MidiTrack>& tracks, std::uint32_t endTick) {
    Bytes header;
    PutBigEndian(header, 1, 2);  // type 1: simultaneous tracks
    PutBigEndian(header, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(header, static_cast<std::uint32_t>(ticksPerQuarter), 2);

    Bytes file;
    PutChunk(file, "MThd", header);
    for (const MidiTrack& track : tracks) {
        const Bytes chunk = track.Encode(endTick);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

}  // namespace assetgen
