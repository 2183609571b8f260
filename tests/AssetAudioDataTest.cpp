// The sound, music and data half of the asset generator, checked on the files it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "DataFileBytes.h"
#include "game/GameCodes.h"

namespace {

namespace fs = std::filesystem;

// The sound checks loop over this list and WritesExactlyItsFilesWithNothingLeftBeside builds its
// expected set from it, so a sound added to the generator fails that test until it is named here.
const std::vector<std::string> SoundNames = {
    "splash.wav", "menuSelect.wav", "menuEnter.wav",   "introAppear.wav", "introDisAppear.wav", "bonus.wav",
    "catch.wav",  "death.wav",      "bubbleBurst.wav", "fire.wav",        "water.wav",          "lightning.wav",
};

// Binary mode keeps CR LF and control bytes as they are on disk, which the line-end and parser
// checks depend on. A file that cannot be opened throws, so a missing asset fails the test instead
// of being read as empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes when it goes out of scope, so the new bytes are
// handed over before a following generator run looks at the file.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "assetgen-audio-data-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place with a unique suffix and creates the
    // folder, so after the call pattern holds the real path. The caller has to remove the folder.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

bool RunGenerator(const fs::path& folder) {
    // The quotes keep a path with spaces as one shell argument. The generator takes the output
    // folder as its single argument.
    const std::string command = std::string(ASSETGEN_BINARY) + " '" + folder.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Every file under root, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders themselves are skipped, so an empty one leaves no trace in the snapshot.
        // generic_string gives forward slashes, which lets the rerun test address entries as
        // "data/pass.txt".
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    }
    return files;
}

// Lines of a text whose every line ends with CR LF; throws on a bare CR or LF or a missing end.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) throw std::runtime_error("last line has no CR LF");
        std::string line = text.substr(start, end - start);
        // The search above stops at the first CR LF pair, so a CR or LF still inside the piece has
        // no partner. For example "a\nb\r\n" yields the piece "a\nb" and throws, while an empty
        // line is accepted as an empty string.
        if (line.find_first_of("\r\n") != std::string::npos) throw std::runtime_error("bare CR or LF in a line");
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// Reads count bytes, at most four, as one number: WAV fields are little-endian and MIDI fields
// big-endian. The bounds check turns a truncated file into an exception that fails the test.
std::uint32_t Unsigned(const std::string& bytes, std::size_t at, int count, bool bigEndian) {
    if (at + static_cast<std::size_t>(count) > bytes.size()) throw std::runtime_error("read past the end of the file");
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        // The most significant byte is taken first in both orders, so one shift loop serves both.
        // The bytes E0 01 read little-endian start at index 1 and give 0x01E0, which is 480.
        const auto byte =
            static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(bigEndian ? i : count - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// The header numbers are kept as stored in the fmt chunk, and the samples are the data chunk read
// as signed 16-bit values whatever bits says. Tests therefore check bits before they trust sample
// levels.
struct Wav {
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

Wav ParseWav(const std::string& bytes) {
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) throw std::runtime_error("not RIFF/WAVE");
    // The RIFF size leaves out the four-byte tag and the size field itself, hence the 8. A file
    // with extra bytes at the end, or one cut short, fails here.
    if (Unsigned(bytes, 4, 4, false) + 8 != bytes.size()) throw std::runtime_error("RIFF size does not match the file");
    Wav wav;
    bool haveFormat = false, haveData = false;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. Chunks with other tags are
    // stepped over.
    for (std::size_t at = 12; at < bytes.size();) {
        const std::string tag = bytes.substr(at, 4);
        const std::uint32_t size = Unsigned(bytes, at + 4, 4, false);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) throw std::runtime_error("chunk " + tag + " runs past the end");
        if (tag == "fmt ") {
            wav.format = Unsigned(bytes, body, 2, false);
            wav.channels = Unsigned(bytes, body + 2, 2, false);
            wav.rate = Unsigned(bytes, body + 4, 4, false);
            const std::uint32_t byteRate = Unsigned(bytes, body + 8, 4, false);
            const std::uint32_t blockAlign = Unsigned(bytes, body + 12, 2, false);
            wav.bits = Unsigned(bytes, body + 14, 2, false);
            // The two derived fields must agree with the basic ones: mono 16-bit sound at 44100 Hz
            // needs a block of 1 * 16 / 8 = 2 bytes and a byte rate of 88200.
            if (blockAlign != wav.channels * wav.bits / 8 || byteRate != wav.rate * blockAlign) {
                throw std::runtime_error("inconsistent fmt chunk");
            }
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat) throw std::runtime_error("data before fmt");
            // The condition i + 1 < size leaves out a lone last byte when the chunk size is odd.
            // The cast restores the sign, so 0xFFFF becomes -1.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Unsigned(bytes, body + i, 2, false)));
            }
            haveData = true;
        }
        // RIFF pads a chunk of odd size with one byte that the size does not count. Without the
        // extra step the next tag would be read one byte too early.
        at = body + size + (size & 1);
    }
    if (!haveData) throw std::runtime_error("no data chunk");
    return wav;
}

// Channels are zero-based as in the MIDI status byte. Both ticks count from the start of the
// track, and end is the tick of the release.
struct MidiNote {
    int channel;
    int key;
    std::uint32_t start, end;  // ticks
};

// ParseMidi fills this from all tracks together. SecondsAt and BarTicks divide by or scale with
// division, so they are meaningful just for a summary that ParseMidi returned, where it is known
// to be above zero.
struct MidiSummary {
    std::uint32_t format = 0;
    std::uint32_t declaredTracks = 0;
    std::uint32_t trackChunks = 0;
    std::uint32_t division = 0;  // ticks per quarter
    std::set<int> noteChannels;  // channels that play at least one note
    int hangingNotes = 0;        // note-ons never released before End of Track
    std::uint32_t lastTick = 0;  // of the last event of any track, End of Track included
    std::vector<MidiNote> notes;
    std::map<std::uint32_t, std::uint32_t> tempos;  // tick -> microseconds per quarter
    int beatsPerBar = 4, beatUnit = 4;              // the time signature, 4/4 until one is given

    // Each stretch between tempo changes lasts its ticks at its own tempo.
    double SecondsAt(std::uint32_t tick) const {
        double seconds = 0.0, microsPerQuarter = 500000.0;  // the MIDI default until the first tempo event
        std::uint32_t from = 0;
        for (const auto& [at, next] : tempos) {
            // A tempo change at the asked tick itself has no effect on the time up to it. The map
            // is ordered by tick, so the later ones can be skipped as well.
            if (at >= tick) break;
            // With 480 ticks a quarter, 960 ticks at 500000 microseconds last 960 * 0.5 / 480 = 1
            // second. The double operand keeps the product from overflowing 32 bits.
            seconds += (at - from) * microsPerQuarter / 1e6 / division;
            from = at;
            microsPerQuarter = next;
        }
        return seconds + (tick - from) * microsPerQuarter / 1e6 / division;
    }
    std::uint32_t BarTicks() const {
        // The factor 4 turns quarters into whole notes, and multiplying before dividing avoids
        // losing a fraction: 480 ticks in 3/4 give 480 * 4 * 3 / 4 = 1440.
        return division * 4 * static_cast<std::uint32_t>(beatsPerBar) / static_cast<std::uint32_t>(beatUnit);
    }
};

// Decodes a MIDI variable-length number, seven bits a byte with the high bit set on all but the
// last. It moves at past the bytes it used. For example 83 60 gives 3 * 128 + 96 = 480.
std::uint32_t VariableLength(const std::string& bytes, std::size_t& at, std::size_t end) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) throw std::runtime_error("variable-length number runs past the track");
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    throw std::runtime_error("variable-length number longer than four bytes");
}

// Walks the file chunk by chunk and throws at the first thing it cannot accept, so a returned
// summary describes tracks that were read through to their End of Track.
MidiSummary ParseMidi(const std::string& bytes) {
    if (bytes.compare(0, 4, "MThd") != 0 || Unsigned(bytes, 4, 4, true) != 6)
        throw std::runtime_error("no MThd header");
    MidiSummary summary;
    summary.format = Unsigned(bytes, 8, 2, true);
    summary.declaredTracks = Unsigned(bytes, 10, 2, true);
    summary.division = Unsigned(bytes, 12, 2, true);
    // A set high bit means the SMPTE form, which counts ticks per fraction of a second. The time
    // and bar arithmetic here works just with ticks per quarter.
    if (summary.division == 0 || (summary.division & 0x8000) != 0)
        throw std::runtime_error("division is not ticks per quarter");

    // There is no increment: the event loop leaves at on the end of its track, which is where the
    // next chunk starts.
    for (std::size_t at = 14; at < bytes.size();) {
        if (bytes.compare(at, 4, "MTrk") != 0) throw std::runtime_error("chunk is not MTrk");
        const std::size_t end = at + 8 + Unsigned(bytes, at + 4, 4, true);
        if (end > bytes.size()) throw std::runtime_error("track runs past the file");
        ++summary.trackChunks;
        // Notes are paired within their own track. A vector of ticks allows the same key to be
        // struck again before its first release.
        std::map<std::pair<int, int>, std::vector<std::uint32_t>> sounding;  // note -> ticks of its unreleased note-ons
        // Time starts at zero again in each track, because the tracks of the file run side by side
        // on one timeline.
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        for (at += 8; at < end;) {
            if (ended) throw std::runtime_error("events after End of Track");
            // Stored times are distances from the previous event, so they are summed to get the
            // absolute tick.
            tick += VariableLength(bytes, at, end);
            if (at >= end) throw std::runtime_error("event without a status");
            // A byte with its high bit set is a new status and is consumed. Otherwise it is the
            // first data byte of an event that reuses the previous status, so at must stay on it.
            if (static_cast<std::uint8_t>(bytes[at]) & 0x80) status = static_cast<std::uint8_t>(bytes[at++]);
            if (status == 0xFF) {
                const auto type = static_cast<std::uint8_t>(bytes[at++]);
                const std::uint32_t length = VariableLength(bytes, at, end);
                if (at + length > end) throw std::runtime_error("meta event runs past the track");
                // Tempo changes from all tracks go into one map, and a later one read for the same
                // tick replaces the earlier.
                if (type == 0x51) summary.tempos[tick] = Unsigned(bytes, at, 3, true);
                if (type == 0x58) {
                    summary.beatsPerBar = static_cast<std::uint8_t>(bytes[at]);
                    // The file stores the beat unit as a power of two, so 3/4 arrives as 3 and 2,
                    // and 1 << 2 gives 4.
                    summary.beatUnit = 1 << static_cast<std::uint8_t>(bytes[at + 1]);
                }
                if (type == 0x2F) ended = true;
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                // The right side runs first and moves at past the length bytes. The length is then
                // added to that new position, which skips the system exclusive data.
                at += VariableLength(bytes, at, end);
            } else if (status >= 0x80 && status < 0xF0) {
                const int kind = status & 0xF0, channel = status & 0x0F;
                // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
                // channel messages two. A wrong count here would put the reader out of step for
                // the rest of the track.
                const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (at + dataBytes > end) throw std::runtime_error("channel event runs past the track");
                for (std::size_t i = 0; i < dataBytes; ++i) {
                    if (static_cast<std::uint8_t>(bytes[at + i]) & 0x80)
                        throw std::runtime_error("data byte above 127");
                }
                // These names fit note events. For other kinds the values go unused, because both
                // branches below test kind first.
                const int key = bytes[at], velocity = bytes[at + 1];
                std::vector<std::uint32_t>& starts = sounding[{channel, key}];
                // A note-on with velocity 0 is a release by MIDI convention, so it has to fall
                // through to the next branch.
                if (kind == 0x90 && velocity > 0) {
                    summary.noteChannels.insert(channel);
                    starts.push_back(tick);
                } else if ((kind == 0x80 || kind == 0x90) && !starts.empty()) {
                    // A release ends the oldest open note of its key, first in, first out. Notes
                    // are therefore stored in order of release within a track, not by start. A
                    // release with nothing open is ignored.
                    summary.notes.push_back({channel, key, starts.front(), tick});
                    starts.erase(starts.begin());
                }
                at += dataBytes;
            } else {
                throw std::runtime_error("no running status to use");
            }
        }
        // System exclusive data is skipped without a bounds check of its own, so at may have gone
        // past end. Comparing for equality catches that here.
        if (!ended || at != end) throw std::runtime_error("track does not close with End of Track");
        for (const auto& [note, starts] : sounding) summary.hangingNotes += static_cast<int>(starts.size());
        // The longest track sets the length of the tune, and its End of Track counts even when it
        // comes after the last note.
        summary.lastTick = std::max(summary.lastTick, tick);
    }
    return summary;
}

// What the notes of one channel (or of all but the drums, channel -1) play in each bar: every note's
// key and its place in the bar.
std::vector<std::set<std::tuple<int, int, std::uint32_t>>> BarContents(const MidiSummary& midi, int channel) {
    const std::uint32_t barTicks = midi.BarTicks();
    // Rounds up so that an unfinished last bar gets an entry: 1920 ticks in bars of 1440 make 2.
    // Notes have to start before lastTick for their bar to exist.
    std::vector<std::set<std::tuple<int, int, std::uint32_t>>> bars((midi.lastTick + barTicks - 1) / barTicks);
    for (const MidiNote& note : midi.notes) {
        // Channel 9 here is the one musicians call 10, the drums.
        if (channel == -1 ? note.channel != 9 : note.channel == channel) {
            // A note belongs to the bar it starts in, even when it sounds on into the next. Its
            // length is not recorded, so bars that differ just in how long notes are held compare
            // as equal.
            bars[note.start / barTicks].insert({note.channel, note.key, note.start % barTicks});
        }
    }
    return bars;
}

// All three stay 0 when no bar is repeated.
struct Repeat {
    std::size_t length = 0, first = 0, second = 0;  // bars counted from 1
};

// The longest run of sounding bars played again, note for note, somewhere later.
template <typename Bar>
Repeat LongestRepeat(const std::vector<Bar>& bars) {
    Repeat longest;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (std::size_t j = i + 1; j < bars.size(); ++j) {
            std::size_t length = 0;
            // Checking j is enough for both indexes because i is smaller. An empty bar ends the
            // run, so shared silence does not count as repetition. The bars A B C A B give length
            // 2 for i = 0 and j = 3, reported as bars 1 and 4.
            while (j + length < bars.size() && !bars[i + length].empty() && bars[i + length] == bars[j + length])
                ++length;
            // The strict comparison keeps the earliest of equally long runs. The two runs may
            // overlap, so four equal bars count as a repeat of length 3.
            if (length > longest.length) longest = {length, i + 1, j + 1};
        }
    }
    return longest;
}

// One generator run shared by the checks that only read its output.
class GeneratedAssets : public ::testing::Test {
protected:
    // The outcome is stored here and asserted in SetUp, so a failed run stops each test before it
    // tries to read missing files.
    static void SetUpTestSuite() {
        folder_ = MakeTempFolder();
        generated_ = RunGenerator(folder_);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    void SetUp() override { ASSERT_TRUE(generated_) << "assetgen failed on " << folder_; }

    static fs::path folder_;
    static bool generated_;
};

fs::path GeneratedAssets::folder_;
bool GeneratedAssets::generated_ = false;

// The loop reports most problems and goes on to the next sound. Empty samples end the test, since
// the peak and the two end samples need at least one value.
TEST_F(GeneratedAssets, EverySoundIsShortAudibleMonoPcmThatNeverClipsOrClicks) {
    for (const std::string& name : SoundNames) {
        SCOPED_TRACE(name);
        const Wav wav = ParseWav(ReadBytes(folder_ / "sounds" / name));
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        ASSERT_FALSE(wav.samples.empty());
        // With one channel, samples divided by rate is the length in seconds, so the limit is 2.5
        // seconds, or 110250 samples at 44100 Hz.
        EXPECT_LE(wav.samples.size(), 2.5 * wav.rate);

        const auto [lowest, highest] = std::minmax_element(wav.samples.begin(), wav.samples.end());
        // The louder of the two directions counts. Widening to int first lets -32768 turn into
        // 32768, which a 16-bit value cannot hold.
        const int peak = std::max(-static_cast<int>(*lowest), static_cast<int>(*highest));
        EXPECT_GT(peak, 3000) << "too quiet";
        EXPECT_LT(peak, 32767) << "reaches full scale";
        // Both ends fade to near silence, so starting or stopping the sound does not click.
        EXPECT_LT(std::abs(wav.samples.front()), 300);
        EXPECT_LT(std::abs(wav.samples.back()), 300);
    }
}

// Comparing whole sets catches a missing file and an extra one alike. Subfolders are listed as
// entries too, so an unexpected one also fails.
TEST_F(GeneratedAssets, WritesExactlyItsFilesWithNothingLeftBeside) {
    std::set<std::string> expected = {"music/1.mid", "data/help.dat", "data/pass.txt", "data/scores.sco"};
    for (const std::string& name : SoundNames) expected.insert("sounds/" + name);
    std::set<std::string> written;
    for (const char* folder : {"sounds", "music", "data"}) {
        for (const auto& entry : fs::directory_iterator(folder_ / folder)) {
            written.insert(fs::relative(entry.path(), folder_).generic_string());
        }
    }
    EXPECT_EQ(written, expected);
}

TEST_F(GeneratedAssets, TheTwelveSoundsDifferFromEachOther) {
    std::map<std::string, std::string> seen;  // samples -> file
    for (const std::string& name : SoundNames) {
        const Wav wav = ParseWav(ReadBytes(folder_ / "sounds" / name));
        // The samples are two bytes wide, hence the factor. The header is left out, so the same
        // samples stored at another rate still count as a duplicate.
        const std::string samples(reinterpret_cast<const char*>(wav.samples.data()), wav.samples.size() * 2);
        // When the key exists emplace inserts nothing and returns the existing entry, which is how
        // the message can name the earlier file.
        const auto [earlier, added] = seen.emplace(samples, name);
        EXPECT_TRUE(added) << name << " has the same samples as " << earlier->second;
    }
}

// Format 1 means several tracks played together. The header's track count must match the chunks
// found, and a note without a release would keep sounding.
TEST_F(GeneratedAssets, MusicIsAWellFormedTuneForSeveralChannels) {
    const MidiSummary midi = ParseMidi(ReadBytes(folder_ / "music" / "1.mid"));
    EXPECT_EQ(midi.format, 1u);
    EXPECT_EQ(midi.trackChunks, midi.declaredTracks);
    EXPECT_GE(midi.noteChannels.size(), 4u);
    EXPECT_TRUE(midi.noteChannels.count(9)) << "no drums on channel 10";
    EXPECT_EQ(midi.hangingNotes, 0);
}

// The game starts the tune again every 12002 frames at 60 frames a second: it should fill that time,
// and its last notes should have died away before the new start.
TEST_F(GeneratedAssets, MusicLastsAlmostUntilItsRestartAndFallsSilentBeforeIt) {
    const MidiSummary midi = ParseMidi(ReadBytes(folder_ / "music" / "1.mid"));
    // Without notes lastRelease would stay 0 and the silence check would pass for nothing.
    ASSERT_FALSE(midi.notes.empty());
    const double seconds = midi.SecondsAt(midi.lastTick);
    EXPECT_GE(seconds, 190.0);
    EXPECT_LE(seconds, 200.0);

    std::uint32_t lastRelease = 0;
    // The last element is not enough, since notes are stored track by track.
    for (const MidiNote& note : midi.notes) lastRelease = std::max(lastRelease, note.end);
    // This is about 200.03 seconds, so with the fade taken off the last release has to come before
    // about 198.03.
    constexpr double RestartSeconds = 12002 / 60.0;
    constexpr double FadeSeconds = 2.0;  // a released note and its reverb
    EXPECT_LT(midi.SecondsAt(lastRelease) + FadeSeconds, RestartSeconds);
}

// A long tune made of one section played twice would drag on repeat: the whole arrangement may recall
// a phrase of up to four bars, and a single part up to half a sixteen-bar section.
TEST_F(GeneratedAssets, MusicPlaysNoLongRunOfBarsTwiceNoteForNote) {
    const MidiSummary midi = ParseMidi(ReadBytes(folder_ / "music" / "1.mid"));
    // A very short tune has no room for long repeats and would pass the limits below without
    // proving anything.
    ASSERT_GE(midi.lastTick / midi.BarTicks(), 90u);

    const Repeat whole = LongestRepeat(BarContents(midi, -1));
    EXPECT_LE(whole.length, 4u) << "bars " << whole.first << " and " << whole.second;
    for (int channel : midi.noteChannels) {
        if (channel == 9) continue;  // a drum groove is meant to repeat
        const Repeat part = LongestRepeat(BarContents(midi, channel));
        EXPECT_LE(part.length, 8u) << "channel " << channel + 1 << ", bars " << part.first << " and " << part.second;
    }
}

// The reader that times the tune, on a file small enough to time by hand.
TEST(MidiReader, TimesEachStretchAtItsTempoAndPairsNotesAcrossRunningStatus) {
    // The explicit length of 43 is needed because the text contains zero bytes, which would
    // otherwise end the string at the first one. It has to be updated when an event is added or
    // removed.
    const std::string body = std::string(
        "\x00\xFF\x51\x03\x07\xA1\x20"      // 0.5 s a quarter
        "\x00\xFF\x58\x04\x03\x02\x18\x08"  // 3/4
        "\x00\x90\x3C\x64"                  // C4 on
        "\x83\x60\x3C\x00"                  // a quarter later, off by velocity 0 under running status
        "\x00\x40\x64"                      // E4 on, running status
        "\x83\x60\xFF\x51\x03\x03\xD0\x90"  // a quarter later, twice as fast
        "\x00\x80\x40\x40"                  // E4 off
        "\x87\x40\xFF\x2F\x00",             // End of Track two quarters later
        43);
    // The header declares format 1, one track and 0x01E0 = 480 ticks a quarter. The track length
    // is three zero bytes and one byte holding 43, so this form works for bodies below 256 bytes.
    const std::string file = std::string("MThd\0\0\0\6\0\1\0\1\x01\xE0", 14) + "MTrk" + std::string("\0\0\0", 3) +
                             static_cast<char>(body.size()) + body;

    const MidiSummary midi = ParseMidi(file);
    EXPECT_EQ(midi.division, 480u);
    EXPECT_EQ(midi.lastTick, 1920u);
    EXPECT_DOUBLE_EQ(midi.SecondsAt(480), 0.5);
    // The first 960 ticks take 1 second at 0.5 seconds a quarter, and the other 960 take 0.5 at
    // twice the speed.
    EXPECT_DOUBLE_EQ(midi.SecondsAt(midi.lastTick), 1.0 + 0.5);
    EXPECT_EQ(midi.BarTicks(), 1440u);
    ASSERT_EQ(midi.notes.size(), 2u);
    EXPECT_EQ(std::tie(midi.notes[0].key, midi.notes[0].start, midi.notes[0].end), std::make_tuple(60, 0u, 480u));
    EXPECT_EQ(std::tie(midi.notes[1].key, midi.notes[1].start, midi.notes[1].end), std::make_tuple(64, 480u, 960u));
    EXPECT_EQ(midi.hangingNotes, 0);
}

TEST_F(GeneratedAssets, HelpTextFitsTheHelpScreenAndItsFont) {
    const std::vector<std::string> lines = CrLfLines(ReadBytes(folder_ / "data" / "help.dat"));
    EXPECT_LE(lines.size(), 38u);
    // These 46 characters match the 46 cells in a font row, the space being last in both.
    const std::string_view drawable = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-.,%()$! ";
    std::string upper;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 78u) << line;
        for (char c : line) {
            // Lower case is accepted because it is judged as its capital, the form the drawable
            // set contains.
            const char shown = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            EXPECT_NE(drawable.find(shown), std::string_view::npos) << "'" << c << "' in: " << line;
            upper += shown;
        }
        // A space joins the lines, so LOAD LEVEL is found even when it wraps, and words at line
        // ends do not run together.
        upper += ' ';
    }
    for (std::string_view control : {"ARROW", "SPACE", "ESC", "LOAD LEVEL"}) {
        EXPECT_NE(upper.find(control), std::string::npos) << "help does not mention " << control;
    }
}

// The comparison is exact: the first level code, one CR LF and nothing more.
TEST_F(GeneratedAssets, PassFileOpensOnlyTheFirstLevel) {
    EXPECT_EQ(ReadBytes(folder_ / "data" / "pass.txt"), std::string(orvanta::LevelCodes[0]) + "\r\n");
}

TEST_F(GeneratedAssets, ScoreFileDecodesToTenEntriesBestFirst) {
    const std::vector<std::string> lines = CrLfLines(ReadBytes(folder_ / "data" / "scores.sco"));
    ASSERT_EQ(lines.size(), 10u);
    // Scores have no minus sign, so -1 can mark that no entry has been read yet.
    long previous = -1;
    for (const std::string& scrambled : lines) {
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);
        // Applying the helper to a stored line gives back plain text of the form NAME|1200.
        const std::string entry = orvanta::test::Scrambled(scrambled);
        SCOPED_TRACE(entry);

        const std::size_t bar = entry.find('|');
        ASSERT_NE(bar, std::string::npos);
        const std::string name = entry.substr(0, bar), score = entry.substr(bar + 1);
        EXPECT_LE(name.size(), 10u);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); }));
        // all_of is true for an empty string, so without this check an empty score would reach
        // stol, which throws.
        ASSERT_FALSE(score.empty());
        ASSERT_TRUE(std::all_of(score.begin(), score.end(), [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_TRUE(score == "0" || score[0] != '0') << "leading zero";
        const long value = std::stol(score);
        if (previous >= 0) {
            // Equal scores may follow each other.
            EXPECT_LE(value, previous) << "not best first";
        }
        previous = value;
    }
}

TEST(AssetGeneratorRerun, KeepsThePlayersFilesAndRepeatsEveryOtherByte) {
    // This test edits the output, so it works in a folder of its own and leaves the shared one of
    // GeneratedAssets alone.
    const fs::path folder = MakeTempFolder();
    ASSERT_TRUE(RunGenerator(folder));
    std::map<std::string, std::string> first = Snapshot(folder);

    const std::string progress = "jiltmndkli\r\npugabcjgsr\r\n";
    const std::string scores = "changed by the player\r\n";
    WriteBytes(folder / "data" / "pass.txt", progress);
    WriteBytes(folder / "data" / "scores.sco", scores);
    // The first snapshot becomes the expectation: the player's text for these two files, and the
    // first run's bytes for the rest.
    first["data/pass.txt"] = progress;
    first["data/scores.sco"] = scores;

    ASSERT_TRUE(RunGenerator(folder));
    const std::map<std::string, std::string> second = Snapshot(folder);
    // Both snapshots are in memory by now, so the folder can go before the comparisons, which may
    // end the test early.
    fs::remove_all(folder);

    // Same set of files (no temporary left behind) with the same bytes.
    std::vector<std::string> firstNames, secondNames;
    for (const auto& [name, bytes] : first) firstNames.push_back(name);
    for (const auto& [name, bytes] : second) secondNames.push_back(name);
    // Equal names are asserted first because second.at below would throw for a missing one.
    ASSERT_EQ(firstNames, secondNames);
    // Comparing inside EXPECT_TRUE makes a mismatch print the file name rather than its binary
    // content.
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " changed";
}

}  // namespace
