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
#include <utility>
#include <vector>

#include "DataFileBytes.h"
#include "text/GameCodes.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> SoundNames = {
    "splash.wav", "menuSelect.wav", "menuEnter.wav", "introAppear.wav", "introDisAppear.wav", "bonus.wav",
    "catch.wav",  "death.wav",      "bubbleBurst.wav", "fire.wav",    "water.wav",          "lightning.wav",
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "assetgen-audio-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

bool RunGenerator(const fs::path& folder) {
    const std::string command = std::string(ASSETGEN_BINARY) + " '" + folder.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Every file under root, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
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
        if (line.find_first_of("\r\n") != std::string::npos) throw std::runtime_error("bare CR or LF in a line");
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

std::uint32_t Unsigned(const std::string& bytes, std::size_t at, int count, bool bigEndian) {
    if (at + static_cast<std::size_t>(count) > bytes.size()) throw std::runtime_error("read past the end of the file");
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(bigEndian ? i : count - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

struct Wav {
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

Wav ParseWav(const std::string& bytes) {
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) throw std::runtime_error("not RIFF/WAVE");
    if (Unsigned(bytes, 4, 4, false) + 8 != bytes.size()) throw std::runtime_error("RIFF size does not match the file");
    Wav wav;
    bool haveFormat = false, haveData = false;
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
            if (blockAlign != wav.channels * wav.bits / 8 || byteRate != wav.rate * blockAlign) {
                throw std::runtime_error("inconsistent fmt chunk");
            }
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat) throw std::runtime_error("data before fmt");
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Unsigned(bytes, body + i, 2, false)));
            }
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveData) throw std::runtime_error("no data chunk");
    return wav;
}

struct MidiSummary {
    std::uint32_t format = 0;
    std::uint32_t declaredTracks = 0;
    std::uint32_t trackChunks = 0;
    std::set<int> noteChannels;  // channels that play at least one note
    int hangingNotes = 0;        // note-ons never released before End of Track
    double seconds = 0.0;        // from the ticks and the tempo map
};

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

MidiSummary ParseMidi(const std::string& bytes) {
    if (bytes.compare(0, 4, "MThd") != 0 || Unsigned(bytes, 4, 4, true) != 6) throw std::runtime_error("no MThd header");
    MidiSummary summary;
    summary.format = Unsigned(bytes, 8, 2, true);
    summary.declaredTracks = Unsigned(bytes, 10, 2, true);
    const std::uint32_t division = Unsigned(bytes, 12, 2, true);
    if (division == 0 || (division & 0x8000) != 0) throw std::runtime_error("division is not ticks per quarter");

    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
    std::uint32_t lastTick = 0;
    for (std::size_t at = 14; at < bytes.size();) {
        if (bytes.compare(at, 4, "MTrk") != 0) throw std::runtime_error("chunk is not MTrk");
        const std::size_t end = at + 8 + Unsigned(bytes, at + 4, 4, true);
        if (end > bytes.size()) throw std::runtime_error("track runs past the file");
        ++summary.trackChunks;
        std::map<std::pair<int, int>, int> sounding;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        for (at += 8; at < end;) {
            if (ended) throw std::runtime_error("events after End of Track");
            tick += VariableLength(bytes, at, end);
            if (at >= end) throw std::runtime_error("event without a status");
            if (static_cast<std::uint8_t>(bytes[at]) & 0x80) status = static_cast<std::uint8_t>(bytes[at++]);
            if (status == 0xFF) {
                const auto type = static_cast<std::uint8_t>(bytes[at++]);
                const std::uint32_t length = VariableLength(bytes, at, end);
                if (at + length > end) throw std::runtime_error("meta event runs past the track");
                if (type == 0x51) tempos.emplace_back(tick, Unsigned(bytes, at, 3, true));
                if (type == 0x2F) ended = true;
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                at += VariableLength(bytes, at, end);
            } else if (status >= 0x80 && status < 0xF0) {
                const int kind = status & 0xF0, channel = status & 0x0F;
                const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (at + dataBytes > end) throw std::runtime_error("channel event runs past the track");
                for (std::size_t i = 0; i < dataBytes; ++i) {
                    if (static_cast<std::uint8_t>(bytes[at + i]) & 0x80) throw std::runtime_error("data byte above 127");
                }
                const int key = bytes[at], velocity = bytes[at + 1];
                if (kind == 0x90 && velocity > 0) {
                    summary.noteChannels.insert(channel);
                    ++sounding[{channel, key}];
                } else if (kind == 0x80 || kind == 0x90) {
                    --sounding[{channel, key}];
                }
                at += dataBytes;
            } else {
                throw std::runtime_error("no running status to use");
            }
        }
        if (!ended || at != end) throw std::runtime_error("track does not close with End of Track");
        for (const auto& [note, count] : sounding) summary.hangingNotes += std::max(count, 0);
        lastTick = std::max(lastTick, tick);
    }

    // Each stretch between tempo changes lasts its ticks at its own tempo.
    std::sort(tempos.begin(), tempos.end());
    tempos.emplace_back(lastTick, 0);
    double microsPerQuarter = 500000.0;  // the MIDI default until the first tempo event
    std::uint32_t from = 0;
    for (const auto& [tick, next] : tempos) {
        const std::uint32_t until = std::min(tick, lastTick);
        if (until > from) summary.seconds += (until - from) * microsPerQuarter / 1e6 / division;
        from = std::max(from, until);
        microsPerQuarter = next;
    }
    return summary;
}

// One generator run shared by the checks that only read its output.
class GeneratedAssets : public ::testing::Test {
protected:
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

TEST_F(GeneratedAssets, EverySoundIsShortAudibleMonoPcmThatNeverClipsOrClicks) {
    for (const std::string& name : SoundNames) {
        SCOPED_TRACE(name);
        const Wav wav = ParseWav(ReadBytes(folder_ / "sounds" / name));
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LE(wav.samples.size(), 2.5 * wav.rate);

        const auto [lowest, highest] = std::minmax_element(wav.samples.begin(), wav.samples.end());
        const int peak = std::max(-static_cast<int>(*lowest), static_cast<int>(*highest));
        EXPECT_GT(peak, 3000) << "too quiet";
        EXPECT_LT(peak, 32767) << "reaches full scale";
        // Both ends fade to near silence, so starting or stopping the sound does not click.
        EXPECT_LT(std::abs(wav.samples.front()), 300);
        EXPECT_LT(std::abs(wav.samples.back()), 300);
    }
}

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
        const std::string samples(reinterpret_cast<const char*>(wav.samples.data()), wav.samples.size() * 2);
        const auto [earlier, added] = seen.emplace(samples, name);
        EXPECT_TRUE(added) << name << " has the same samples as " << earlier->second;
    }
}

TEST_F(GeneratedAssets, MusicIsAWellFormedTuneForSeveralChannelsOfAtLeast90Seconds) {
    const MidiSummary midi = ParseMidi(ReadBytes(folder_ / "music" / "1.mid"));
    EXPECT_EQ(midi.format, 1u);
    EXPECT_EQ(midi.trackChunks, midi.declaredTracks);
    EXPECT_GE(midi.noteChannels.size(), 4u);
    EXPECT_TRUE(midi.noteChannels.count(9)) << "no drums on channel 10";
    EXPECT_EQ(midi.hangingNotes, 0);
    EXPECT_GE(midi.seconds, 90.0);
}

TEST_F(GeneratedAssets, HelpTextFitsTheHelpScreenAndItsFont) {
    const std::vector<std::string> lines = CrLfLines(ReadBytes(folder_ / "data" / "help.dat"));
    EXPECT_LE(lines.size(), 38u);
    const std::string_view drawable = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-.,%()$! ";
    std::string upper;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 78u) << line;
        for (char c : line) {
            const char shown = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            EXPECT_NE(drawable.find(shown), std::string_view::npos) << "'" << c << "' in: " << line;
            upper += shown;
        }
        upper += ' ';
    }
    for (std::string_view control : {"ARROW", "SPACE", "ESC", "LOAD LEVEL"}) {
        EXPECT_NE(upper.find(control), std::string::npos) << "help does not mention " << control;
    }
}

TEST_F(GeneratedAssets, PassFileOpensOnlyTheFirstLevel) {
    EXPECT_EQ(ReadBytes(folder_ / "data" / "pass.txt"), std::string(orvanta::LevelCodes[0]) + "\r\n");
}

TEST_F(GeneratedAssets, ScoreFileDecodesToTenEntriesBestFirst) {
    const std::vector<std::string> lines = CrLfLines(ReadBytes(folder_ / "data" / "scores.sco"));
    ASSERT_EQ(lines.size(), 10u);
    long previous = -1;
    for (const std::string& scrambled : lines) {
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);
        const std::string entry = orvanta::test::Scrambled(scrambled);
        SCOPED_TRACE(entry);

        const std::size_t bar = entry.find('|');
        ASSERT_NE(bar, std::string::npos);
        const std::string name = entry.substr(0, bar), score = entry.substr(bar + 1);
        EXPECT_LE(name.size(), 10u);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); }));
        ASSERT_FALSE(score.empty());
        ASSERT_TRUE(std::all_of(score.begin(), score.end(), [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_TRUE(score == "0" || score[0] != '0') << "leading zero";
        const long value = std::stol(score);
        if (previous >= 0) {
            EXPECT_LE(value, previous) << "not best first";
        }
        previous = value;
    }
}

TEST(AssetGeneratorRerun, KeepsThePlayersFilesAndRepeatsEveryOtherByte) {
    const fs::path folder = MakeTempFolder();
    ASSERT_TRUE(RunGenerator(folder));
    std::map<std::string, std::string> first = Snapshot(folder);

    const std::string progress = "jiltmndkli\r\npugabcjgsr\r\n";
    const std::string scores = "changed by the player\r\n";
    WriteBytes(folder / "data" / "pass.txt", progress);
    WriteBytes(folder / "data" / "scores.sco", scores);
    first["data/pass.txt"] = progress;
    first["data/scores.sco"] = scores;

    ASSERT_TRUE(RunGenerator(folder));
    const std::map<std::string, std::string> second = Snapshot(folder);
    fs::remove_all(folder);

    // Same set of files (no temporary left behind) with the same bytes.
    std::vector<std::string> firstNames, secondNames;
    for (const auto& [name, bytes] : first) firstNames.push_back(name);
    for (const auto& [name, bytes] : second) secondNames.push_back(name);
    ASSERT_EQ(firstNames, secondNames);
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " changed";
}

}  // namespace
