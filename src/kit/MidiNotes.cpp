#include "kit/MidiNotes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orvanta {

namespace {

struct NoteEvent {
    std::uint64_t Tick;
    std::uint32_t Order;  // in the order read, for a stable sort
    std::uint8_t Channel, Key;
    bool On;
};

struct TempoChange {
    std::uint64_t Tick;
    std::uint32_t MicrosPerQuarter;
};

// One track's bytes, read forward only.
class TrackBytes {
public:
    explicit TrackBytes(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    std::size_t Position() const { return at_; }
    bool Byte(std::uint8_t& b) {
        if (AtEnd()) return false;
        b = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    // A variable-length number: seven bits a byte, at most four bytes.
    bool Number(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // Steps back over the byte just read.
    void Unread() { --at_; }
    bool Skip(std::uint32_t n) {
        if (n > bytes_.size() - at_) return false;
        at_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::uint32_t Big32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Reads one track's note events into events; the reason when its bytes are no track.
std::string ReadTrack(std::string_view bytes, std::vector<NoteEvent>& events, std::vector<TempoChange>& tempos,
                      std::uint64_t& notes, std::uint64_t stopAfterNotes) {
    TrackBytes track(bytes);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;  // the status that data bytes without one of their own take
    while (!track.AtEnd() && notes <= stopAfterNotes) {
        const std::size_t eventAt = track.Position();
        const auto broken = [&](const std::string& what) {
            return what + " at byte " + std::to_string(eventAt) + " of its track";
        };
        std::uint32_t delta = 0;
        std::uint8_t status = 0;
        if (!track.Number(delta) || !track.Byte(status)) return broken("an event is cut short");
        tick += delta;
        if (status < 0x80) {
            if (!running) return broken("a data byte comes with no status");
            status = running;
            track.Unread();  // the byte was the first data byte
        }
        if (status < 0xF0) {
            running = status;
            std::uint8_t key = 0, velocity = 0;
            if (!track.Byte(key)) return broken("an event is cut short");
            const std::uint8_t kind = status & 0xF0;
            if (kind != 0xC0 && kind != 0xD0 && !track.Byte(velocity)) return broken("an event is cut short");
            if ((key | velocity) & 0x80) return broken("a data byte is above 127");
            const bool on = kind == 0x90 && velocity > 0;
            if (on) ++notes;
            if (on || kind == 0x80 || kind == 0x90)
                events.push_back({tick, static_cast<std::uint32_t>(events.size()),
                                  static_cast<std::uint8_t>(status & 0x0F), key, on});
        } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
            running = 0;
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if ((status == 0xFF && !track.Byte(type)) || !track.Number(length)) return broken("an event is cut short");
            if (status == 0xFF && type == 0x51 && length == 3) {
                std::uint8_t b[3] = {};
                if (!track.Byte(b[0]) || !track.Byte(b[1]) || !track.Byte(b[2])) return broken("an event is cut short");
                tempos.push_back({tick, static_cast<std::uint32_t>(b[0] << 16 | b[1] << 8 | b[2])});
            } else if (!track.Skip(length)) {
                return broken("an event is cut short");
            }
            if (status == 0xFF && type == 0x2F) break;  // the track's end
        } else {
            return broken("the status " + std::to_string(status) + " belongs to no file's event");
        }
    }
    return "";
}

// The most notes sounding together: a note sounds from its note-on to the first note-off of its
// key on its channel. At one tick the notes that end go before those that start.
std::uint64_t MostSoundingTogether(std::vector<NoteEvent>& events) {
    std::sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        if (a.Tick != b.Tick) return a.Tick < b.Tick;
        if (a.On != b.On) return !a.On;
        return a.Order < b.Order;
    });
    std::vector<std::array<std::uint32_t, 128>> sounding(16, std::array<std::uint32_t, 128>{});
    std::uint64_t now = 0, most = 0;
    for (const NoteEvent& e : events) {
        std::uint32_t& key = sounding[e.Channel][e.Key];
        if (e.On) {
            ++key;
            most = std::max(most, ++now);
        } else if (key > 0) {
            --key;
            --now;
        }
    }
    return most;
}

// The most notes that start within any one second. The tempo speeds the ticks up or down: at
// the fastest tempo thousands of notes start within a millisecond, and the synthesiser, whose
// voices ring on after their notes end, runs out of them. events are sorted by tick.
std::uint64_t MostStartingInOneSecond(const std::vector<NoteEvent>& events, std::vector<TempoChange>& tempos,
                                      std::uint16_t division) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    // Ticks a second: with a frame rate in the division's top byte, fixed; else by the tempo.
    const bool frames = division & 0x8000;
    const double ticksPerSecondFixed =
        frames ? double(-static_cast<std::int8_t>(division >> 8)) * (division & 0xFF) : 0;
    double microsPerTick = frames ? 1e6 / ticksPerSecondFixed : 500000.0 / division;
    std::vector<double> starts;
    std::uint64_t lastTick = 0;
    double now = 0;
    std::size_t nextTempo = 0;
    for (const NoteEvent& e : events) {
        if (!e.On) continue;
        while (nextTempo < tempos.size() && tempos[nextTempo].Tick <= e.Tick) {
            now += double(tempos[nextTempo].Tick - lastTick) * microsPerTick;
            lastTick = tempos[nextTempo].Tick;
            if (!frames) microsPerTick = double(tempos[nextTempo].MicrosPerQuarter) / division;
            ++nextTempo;
        }
        now += double(e.Tick - lastTick) * microsPerTick;
        lastTick = e.Tick;
        starts.push_back(now);
    }
    std::uint64_t most = 0;
    for (std::size_t first = 0, last = 0; last < starts.size(); ++last) {
        while (starts[last] - starts[first] >= 1e6) ++first;
        most = std::max<std::uint64_t>(most, last - first + 1);
    }
    return most;
}

}  // namespace

TuneNotes CountTuneNotes(std::string_view file, std::uint64_t stopAfterNotes) {
    TuneNotes result;
    if (file.size() < 14 || file.substr(0, 4) != "MThd") {
        result.Problem = "it is no MIDI tune";
        return result;
    }
    const auto division =
        static_cast<std::uint16_t>(static_cast<unsigned char>(file[12]) << 8 | static_cast<unsigned char>(file[13]));
    if ((division & 0x8000) ? (division & 0xFF) == 0 || -static_cast<std::int8_t>(division >> 8) <= 0 : division == 0) {
        result.Problem = "its header gives no length to a tick";
        return result;
    }
    std::vector<NoteEvent> events;
    std::vector<TempoChange> tempos;
    int track = 0;
    for (std::size_t at = 0; at + 8 <= file.size() && result.Notes <= stopAfterNotes;) {
        const std::uint64_t size = Big32(file, at + 4);
        if (size > file.size() - at - 8) {
            result.Problem = "a chunk claims more bytes than the file holds";
            return result;
        }
        if (file.substr(at, 4) == "MTrk") {
            ++track;
            const std::string problem = ReadTrack(file.substr(at + 8, static_cast<std::size_t>(size)), events, tempos,
                                                  result.Notes, stopAfterNotes);
            if (!problem.empty()) {
                result.Problem = "in track " + std::to_string(track) + ", " + problem;
                return result;
            }
        }
        at += 8 + static_cast<std::size_t>(size);
    }
    if (result.Notes <= stopAfterNotes) {
        result.MostAtOnce = MostSoundingTogether(events);
        result.MostInOneSecond = MostStartingInOneSecond(events, tempos, division);
    }
    return result;
}

}  // namespace orvanta
