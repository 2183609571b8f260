/*
 * Puts one chosen kind of damage on a file in a scratch game folder, and checks how a scripted run
 * coped with it. DamageFile first gives the scratch folder its own copy of a linked folder, reads
 * the whole file, then writes the damaged form built by the helpers above it and returns what the
 * test should find there afterwards. WhatIsLeftAt reads the path again for that comparison. The
 * script of key presses and the checks on the recorded frames share the frame constants of the
 * header, so both move together when one of them changes.
 */
#include "FileDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include <sys/stat.h>

#include "MidiBytes.h"
#include "kit/KeyCodes.h"

namespace orvanta::test {

namespace fs = std::filesystem;

namespace {
// images/, sounds/ and music/ link to the build's own folders: the scratch folder gets a copy
// of its own before anything in it is damaged.
void OwnCopyOf(const DataDir& dir, const fs::path& folder) {
    const fs::path link = dir.Path() / folder;
    // A second call for the same folder finds a real folder here and returns, so damage done
    // earlier to a neighbouring file is kept.
    if (!fs::is_symlink(link)) return;
    // The target is read before the link goes, as nothing else here remembers it. Removing the
    // link leaves the folder it points to untouched.
    const fs::path target = fs::read_symlink(link);
    fs::remove(link);
    fs::copy(target, link, fs::copy_options::recursive);
}

// Random bytes keep the first eight, so that a picture, sound or tune still starts like one
// and its reader goes on into the garbage.
std::string WithRandomBytes(const std::string& bytes) {
    std::string damaged = bytes.substr(0, 8);
    // Seeding with the file's size makes the garbage repeat from run to run, so a failing case can
    // be run again with the same bytes.
    std::mt19937 random(static_cast<unsigned>(bytes.size()));
    // At least 64 bytes come out, even of a shorter file: one of 3 bytes keeps those 3 and gains
    // 61 random ones.
    while (damaged.size() < std::max<std::size_t>(bytes.size(), 64))
        damaged += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return damaged;
}

// Overwrites four bytes in place, lowest first: 30000 is 0x7530 and becomes 30 75 00 00. The
// string must already reach at + 4, since nothing is appended.
void PutLittle32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The header claims far more than the file holds: a picture of 30000 x 30000 pixels in 1 KB,
// a sound's samples or the tune's first track two gigabytes long.
std::string WithLyingHeader(const std::string& relative, std::string bytes) {
    constexpr std::uint32_t Huge = 0x7FFFFFFF;
    if (relative.ends_with(".bmp")) {
        PutLittle32(bytes, 18, 30000);
        PutLittle32(bytes, 22, 30000);
        bytes.resize(1024);
    } else if (relative.ends_with(".wav")) {
        // The length field follows directly after the four letters of the chunk's tag, hence the +
        // 4; the track length below is found the same way.
        PutLittle32(bytes, bytes.find("data") + 4, Huge);
    } else {
        const std::size_t length = bytes.find("MTrk") + 4;
        // MIDI stores its numbers highest byte first, the reverse of BMP and WAV, so PutLittle32
        // cannot be used: the bytes become 7F FF FF FF.
        for (std::size_t i = 0; i < 4; ++i) bytes[length + i] = static_cast<char>(Huge >> (8 * (3 - i)));
    }
    return bytes;
}

// The inverse of PutLittle32, going from the highest byte down. The cast to unsigned char matters
// where char is signed: a byte such as 0x80 would otherwise extend its sign over the bytes already
// gathered.
std::uint32_t Little32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// A picture of the original's size, whole and valid, in a kind the decoder does not read:
// fewer or more bits per pixel, bit masks, 4-bit runs, a JPEG inside, or (of 8 bits) pixels
// whose colour lies past the end of a one-colour palette.
std::string PictureOfUnreadKind(const std::string& original, Damage d) {
    const std::uint32_t width = Little32(original, 18);
    // A BMP height may be negative, which means rows stored from the top down. Only its size is
    // kept, and the new picture is written with a positive height.
    const auto signedHeight = static_cast<std::int32_t>(Little32(original, 22));
    const std::uint32_t height = static_cast<std::uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
    std::uint32_t bits = 24, compression = 0, colours = 0;
    std::string extra, pixels;
    switch (d) {
        case Damage::OneBitPixels:
            bits = 1;
            colours = 2;
            break;
        case Damage::FourBitPixels:
            bits = 4;
            colours = 16;
            break;
        case Damage::SixteenBitPixels: bits = 16; break;
        case Damage::ThirtyTwoBitPixels: bits = 32; break;
        case Damage::BitFields:
            bits = 16;
            compression = 3;
            // The length is passed because the bytes contain zeros, at which a plain C string
            // would end. These 12 bytes stand between header and palette and are counted in
            // pixelsAt.
            extra = std::string("\x00\xF8\x00\x00\xE0\x07\x00\x00\x1F\x00\x00\x00", 12);  // 5-6-5 masks
            break;
        case Damage::Rle4:
            bits = 4;
            compression = 2;
            colours = 16;
            pixels = std::string("\x00\x01", 2);
            break;
        case Damage::Jpeg:
            bits = 0;
            compression = 4;
            pixels = "\xFF\xD8\xFF\xD9";
            break;
        default:
            bits = 8;
            colours = 1;
            break;  // PaletteIndexOutOfRange
    }
    // Only kinds that brought no data of their own are filled here. Rows are padded to whole
    // 32-bit words: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 gives 2 words, so 8 bytes a
    // row. For the palette case each pixel is 1, while a palette of one colour has only index 0.
    if (pixels.empty())
        pixels.assign((width * bits + 31) / 32 * 4 * height, d == Damage::PaletteIndexOutOfRange ? '\x01' : '\x00');
    std::string header(54, '\0');
    header.replace(0, 2, "BM");
    // Must match the order in which the return statement joins the parts: 54 header bytes, the
    // masks, then four bytes per colour. With 16 colours the pixels start at 54 + 64 = 118, with
    // the masks at 54 + 12 = 66.
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(54 + extra.size() + 4 * colours);
    PutLittle32(header, 2, pixelsAt + static_cast<std::uint32_t>(pixels.size()));
    PutLittle32(header, 10, pixelsAt);
    PutLittle32(header, 14, 40);
    PutLittle32(header, 18, width);
    PutLittle32(header, 22, height);
    header[26] = 1;
    header[28] = static_cast<char>(bits);
    PutLittle32(header, 30, compression);
    // BMP allows an image size of 0 for uncompressed pixels; the compressed kinds have to state
    // theirs, as it does not follow from width and height.
    PutLittle32(header, 34, compression == 2 || compression == 4 ? static_cast<std::uint32_t>(pixels.size()) : 0);
    PutLittle32(header, 46, colours);
    return header + extra + std::string(4 * colours, '\x7F') + pixels;
}

// A 2 KB sound at 1 Hz: the mixer would stretch it to the device's rate, 800 MB.
std::string SoundAtOneHertz() {
    // The pieces fix the offsets used below: format size at 16, format fields from 20, the data
    // tag at 36, its length at 40 and the samples from 44. That makes 2092 bytes, of which the
    // RIFF size leaves out the first 8 and says 2084. Each sample is 0x80, silence in unsigned
    // 8-bit sound.
    std::string s = std::string("RIFF") + std::string(4, '\0') + "WAVEfmt " + std::string(4, '\0') +
                    std::string(16, '\0') + "data" + std::string(4, '\0') + std::string(2048, '\x80');
    PutLittle32(s, 4, static_cast<std::uint32_t>(s.size() - 8));
    PutLittle32(s, 16, 16);
    s[20] = 1;  // PCM
    s[22] = 1;  // mono
    PutLittle32(s, 24, 1);
    // Bytes per second, which must agree with the rate times the block size set below: 1 x 1.
    PutLittle32(s, 28, 1);
    s[32] = 1;
    s[34] = 8;
    PutLittle32(s, 40, 2048);
    return s;
}

}  // namespace

const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Missing: return "Missing";
        case Damage::Empty: return "Empty";
        case Damage::Truncated: return "Truncated";
        case Damage::RandomBytes: return "RandomBytes";
        case Damage::Folder: return "Folder";
        case Damage::Unreadable: return "Unreadable";
        case Damage::LyingHeader: return "LyingHeader";
        case Damage::FifoInPlace: return "FifoInPlace";
        case Damage::DeviceInPlace: return "DeviceInPlace";
        case Damage::PaddedTo300MB: return "PaddedTo300MB";
        case Damage::OneBitPixels: return "OneBitPixels";
        case Damage::FourBitPixels: return "FourBitPixels";
        case Damage::SixteenBitPixels: return "SixteenBitPixels";
        case Damage::ThirtyTwoBitPixels: return "ThirtyTwoBitPixels";
        case Damage::BitFields: return "BitFields";
        case Damage::Rle4: return "Rle4";
        case Damage::Jpeg: return "Jpeg";
        case Damage::PaletteIndexOutOfRange: return "PaletteIndexOutOfRange";
        case Damage::SoundAtOneHertz: return "SoundAtOneHertz";
        case Damage::TuneOfManyNotes: return "TuneOfManyNotes";
        case Damage::TuneOfNotesAtOnce: return "TuneOfNotesAtOnce";
    }
    return "";
}

// GoogleTest finds this overload through the namespace of Damage and prints the name in its
// messages instead of a bare value.
void PrintTo(Damage d, std::ostream* out) { *out << DamageName(d); }

bool Touches(Damage d, const std::string& relative) {
    if (d == Damage::SoundAtOneHertz) return relative.ends_with(".wav");
    if (d == Damage::TuneOfManyNotes || d == Damage::TuneOfNotesAtOnce) return relative.ends_with(".mid");
    // Picture kinds are not filtered by extension: OneBitPixels answers true for a sound as well,
    // so a caller must pair them with pictures only.
    return true;
}

bool CannotBeOpened(Damage d) { return d == Damage::Missing || d == Damage::Folder || d == Damage::Unreadable; }

std::string ReasonGiven(Damage d) {
    switch (d) {
        case Damage::Missing: return "no such file";
        case Damage::Folder: return "is a folder";
        case Damage::Unreadable: return "Permission denied";
        default: return "";
    }
}

// A file that cannot be opened yields an empty string, just like an empty file. A caller who needs
// to tell them apart must make it readable first, as WhatIsLeftAt does.
std::string WhatIsAt(const fs::path& file) {
    if (fs::is_directory(file)) return "<folder>";
    if (!fs::exists(file)) return "<missing>";
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string DamageFile(const DataDir& dir, const std::string& relative, Damage d) {
    // Has to come before any change: through the link, a write or removal would hit the build's
    // own files.
    OwnCopyOf(dir, fs::path(relative).parent_path());
    const fs::path file = dir.Path() / relative;
    if (!Touches(d, relative)) return WhatIsAt(file);
    // Read while the file is still whole, because the cut, random and rebuilt forms are derived
    // from these bytes.
    const std::string bytes = dir.ReadFile(relative);
    switch (d) {
        // These three are not read back: a FIFO would block, a device never ends, and 300 MB
        // of zeros need not be.
        case Damage::FifoInPlace:
            // The path must be free first, since mkfifo and create_symlink both fail on an
            // existing name.
            fs::remove(file);
            if (mkfifo(file.c_str(), 0644) != 0) ADD_FAILURE() << "no FIFO at " << file;
            return "<fifo>";
        case Damage::DeviceInPlace:
            fs::remove(file);
            fs::create_symlink("/dev/zero", file);
            return "<device>";
        case Damage::PaddedTo300MB:
            fs::resize_file(file, 300 * 1024 * 1024);  // sparse: the disk holds only the picture
            return "<padded>";
        case Damage::OneBitPixels:
        case Damage::FourBitPixels:
        case Damage::SixteenBitPixels:
        case Damage::ThirtyTwoBitPixels:
        case Damage::BitFields:
        case Damage::Rle4:
        case Damage::Jpeg:
        case Damage::PaletteIndexOutOfRange: dir.WriteFile(relative, PictureOfUnreadKind(bytes, d)); break;
        case Damage::SoundAtOneHertz: dir.WriteFile(relative, SoundAtOneHertz()); break;
        // 100,000 notes one after another, 800 KB; and a thousand at once in 8 KB.
        case Damage::TuneOfManyNotes: dir.WriteFile(relative, MidiFile({NotesOneAfterAnother(100000)})); break;
        case Damage::TuneOfNotesAtOnce: dir.WriteFile(relative, MidiFile({NotesTogether(1000, 96)})); break;
        case Damage::Missing: fs::remove(file); break;
        case Damage::Empty: dir.WriteFile(relative, ""); break;
        case Damage::Truncated: dir.WriteFile(relative, bytes.substr(0, bytes.size() / 2)); break;
        case Damage::RandomBytes: dir.WriteFile(relative, WithRandomBytes(bytes)); break;
        case Damage::LyingHeader: dir.WriteFile(relative, WithLyingHeader(relative, bytes)); break;
        case Damage::Folder:
            fs::remove(file);
            fs::create_directory(file);
            break;
        // Returns the bytes read earlier, because reading back now would fail for an ordinary user
        // and give an empty string.
        case Damage::Unreadable: fs::permissions(file, fs::perms::none); return bytes;
    }
    return WhatIsAt(file);
}

std::string WhatIsLeftAt(const fs::path& file) {
    std::error_code ec;
    // The error code keeps a missing file from throwing, so that WhatIsAt can report it. Do not
    // call this for a pipe or the device: reading them would block or not end.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::add, ec);
    return WhatIsAt(file);
}

// Each screen is closed by Esc a few frames before the next click: help opens at HelpShown, closes
// 15 frames later, and the load-level click follows at 20. The last high-score screen stays open
// until the run ends.
std::string PlayAndVisitEveryDataScreen() {
    Script s = SkipIntro();
    s.Click(GameStart, 300, 100);
    s.Press(GameStart + 5, KeyRight, 60).Press(GameStart + 70, KeySpace).Press(GameStart + 80, KeyUp, 5);
    s.Press(GameStart + 100, KeyLeft, 60).Press(GameStart + 170, KeySpace).Press(GameStart + 200, KeySpace);
    s.Press(ScoresAfterPlay, KeyEsc).Press(BackToMenu, KeyEsc);
    s.Click(HelpShown, 300, 380).Press(HelpShown + 15, KeyEsc);
    s.Click(LoadLevelShown, 300, 240).Press(LoadLevelShown + 20, KeyEsc);
    s.Click(ScoresShown, 300, 160);
    return s.Text();
}

void ExpectPlayedThrough(const std::vector<nlohmann::json>& frames) {
    // Frames are numbered from 0, so a run up to LastFrame leaves one record more than that
    // number. A shorter run stops here, before the indexing below would go past the end.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(LastFrame + 1));
    EXPECT_EQ(frames[FramesToMenu]["MenuActive"], 1);
    EXPECT_EQ(frames[GameStart]["GameActive"], 1);
    // Frame GameStart + 65 lies after the walk to the right and before the press to the left at +
    // 100, which would undo the distance.
    EXPECT_GT(frames[GameStart + 65]["Dragon"]["X"], frames[GameStart]["Dragon"]["X"]) << "the dragon walked";
    EXPECT_EQ(frames[ScoresAfterPlay]["ScoresActive"], 1);
    EXPECT_EQ(frames[HelpShown]["HelpActive"], 1);
    EXPECT_EQ(frames[LoadLevelShown]["LoadLevelActive"], 1);
    EXPECT_EQ(frames[ScoresShown]["ScoresActive"], 1);
}

// These are fragments looked up inside the reported line, so they must occur word for word in the
// game's message, though the rest of the line may differ.
const char* ReasonFor(Damage d) {
    switch (d) {
        case Damage::Missing: return "no such file";
        case Damage::Folder: return "it is a folder";
        case Damage::Unreadable: return "Permission denied";
        case Damage::FifoInPlace: return "it is a pipe, not a file";
        case Damage::DeviceInPlace: return "it is a device, not a file";
        case Damage::PaddedTo300MB: return "it is larger than";
        case Damage::OneBitPixels: return "its pixels have 1 bit each";
        case Damage::FourBitPixels: return "its pixels have 4 bits each";
        case Damage::SixteenBitPixels: return "its pixels have 16 bits each";
        case Damage::ThirtyTwoBitPixels: return "its pixels have 32 bits each";
        case Damage::BitFields: return "BITFIELDS";
        case Damage::Rle4: return "RLE4";
        case Damage::Jpeg: return "JPEG";
        case Damage::PaletteIndexOutOfRange: return "of a palette of 1";
        case Damage::SoundAtOneHertz: return "its rate is 1 Hz";
        case Damage::TuneOfManyNotes: return "it plays more than 50000 notes";
        case Damage::TuneOfNotesAtOnce: return "it sounds 1000 notes at once";
        default: return "";
    }
}

void ExpectRefusalsReported(const std::string& stderrText, const std::vector<std::string>& files, Damage d) {
    std::size_t reports = 0;
    for (const auto& file : files) {
        const std::string report = "orvanta: " + file + " not loaded: ";
        std::size_t n = 0;
        for (auto at = stderrText.find(report); at != std::string::npos; at = stderrText.find(report, at + 1)) {
            ++n;
            // Cuts out the one line that holds the report. If the text ends without a newline, the
            // huge count is clamped by substr to what remains.
            const std::string line = stderrText.substr(at, stderrText.find('\n', at) - at);
            EXPECT_NE(line.find(ReasonFor(d)), std::string::npos) << line;
        }
        EXPECT_EQ(n, Touches(d, file) ? 1u : 0u) << file;
        reports += n;
    }
    // Comparing newlines with the reports counted catches any other output: three refused files
    // must give exactly three lines, and a warning or a report on an unlisted file makes a fourth.
    EXPECT_EQ(static_cast<std::size_t>(std::count(stderrText.begin(), stderrText.end(), '\n')), reports)
        << "only refusals are reported:\n"
        << stderrText;
}
}  // namespace orvanta::test
