#pragma once
// MIDI files written out byte by byte for the tests of the tune reader: a header, then one
// track per list of events.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::test {

// One event: its delta time in ticks, then its bytes (status and data, or data alone under
// running status).
struct MidiEvent {
    std::uint32_t Delta;
    std::string Bytes;
};

inline std::string MidiNumber(std::uint32_t v) {
    std::string out(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return out;
}

inline std::string BigEndian32(std::uint32_t v) {
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * (3 - i)));
    return out;
}

// A format 1 file at 96 ticks a quarter note; each track ends with its end mark unless told.
inline std::string MidiFile(const std::vector<std::vector<MidiEvent>>& tracks, bool endMarks = true) {
    std::string s = "MThd" + BigEndian32(6) + std::string("\x00\x01", 2);
    s += static_cast<char>(tracks.size() >> 8);
    s += static_cast<char>(tracks.size() & 0xFF);
    s += std::string("\x00\x60", 2);
    for (const auto& events : tracks) {
        std::string body;
        for (const auto& e : events) body += MidiNumber(e.Delta) + e.Bytes;
        if (endMarks) body += std::string("\x00\xFF\x2F\x00", 4);
        s += "MTrk" + BigEndian32(static_cast<std::uint32_t>(body.size())) + body;
    }
    return s;
}

inline std::string NoteOn(int key, int channel = 0) {
    return {static_cast<char>(0x90 | channel), static_cast<char>(key), '\x60'};
}
inline std::string NoteOff(int key, int channel = 0) {
    return {static_cast<char>(0x80 | channel), static_cast<char>(key), '\x40'};
}

// count notes started together (keys and channels in turn), all ended length ticks later.
inline std::vector<MidiEvent> NotesTogether(int count, std::uint32_t length) {
    std::vector<MidiEvent> events;
    for (int i = 0; i < count; ++i) events.push_back({0, NoteOn(i % 128, i / 128 % 16)});
    for (int i = 0; i < count; ++i) events.push_back({i ? 0 : length, NoteOff(i % 128, i / 128 % 16)});
    return events;
}

// count notes, each ended length ticks after it starts, as the next starts.
inline std::vector<MidiEvent> NotesOneAfterAnother(int count, std::uint32_t length = 1) {
    std::vector<MidiEvent> events;
    for (int i = 0; i < count; ++i) {
        events.push_back({0, NoteOn(60)});
        events.push_back({length, NoteOff(60)});
    }
    return events;
}

}  // namespace orvanta::test
