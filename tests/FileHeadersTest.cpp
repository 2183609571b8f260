// Headers that claim more than their file holds: pictures, sounds and the tune are checked
// before a loader trusts their sizes. Pictures the decoder cannot read say why; sounds are
// refused beyond the formats and the converted size the mixer can afford, and the tune beyond
// the notes the synthesiser can afford.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MidiBytes.h"
#include "kit/BitmapFile.h"
#include "kit/FileHeaders.h"
#include "kit/MidiNotes.h"

namespace orvanta {
namespace {

using test::MidiFile, test::NoteOn, test::NoteOff, test::NotesTogether, test::NotesOneAfterAnother;

// Writes the low bytes of v, least significant first, over characters already in s; it never
// lengthens s, so the caller must have made room for at + bytes. bytes may be at most 4, since a
// 32-bit value cannot be shifted by 32. For example 54 in 4 bytes becomes 36 00 00 00 in hex.
void PutLittle(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// The MIDI counterpart of PutLittle: always four bytes, most significant first, so 6 becomes 00 00
// 00 06. The four places must exist in s already.
void PutBig(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * (3 - i)));
}

// A BMP with a 40-byte header: width x height at bits, pixels from byte 54, whole rows.
struct Bmp {
    // A negative Height means the rows are stored from the top down; the picture then has -Height
    // rows. The defaults describe a valid picture, so a case sets only the fields it is about.
    std::int32_t Width = 3, Height = 2;
    std::uint32_t Bits = 24, Compression = 0, ImageSize = 0, HeaderSize = 40, PixelsAt = 54;
    long long CutTo = -1;  // the file's length, when it is not the whole picture

    // Lays out the header from the fields as they are, contradictions included, because the cases
    // need headers that do not match their file.
    std::string Bytes() const {
        // Negated in 64 bits, as the lowest 32-bit height has no positive counterpart in 32 bits.
        const std::int64_t rows = Height < 0 ? -std::int64_t{Height} : Height;
        // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31)
        // / 32 = 3 words, so 12 bytes instead of 9.
        const std::int64_t stride = (std::int64_t{Width} * Bits + 31) / 32 * 4;
        // With CutTo set only the 54 header bytes are made here, so a header claiming 30000 x
        // 30000 pixels costs the test no memory. Otherwise the pixels follow as zeros: 54 + 12 * 2
        // = 78 bytes for the default picture.
        std::string s(static_cast<std::size_t>(54 + (CutTo >= 0 ? 0 : stride * rows)), '\0');
        s[0] = 'B';
        s[1] = 'M';
        // Written before the resize below, so a picture with CutTo set states 54 bytes here,
        // whatever its final length.
        PutLittle(s, 2, static_cast<std::uint32_t>(s.size()), 4);
        PutLittle(s, 10, PixelsAt, 4);
        PutLittle(s, 14, HeaderSize, 4);
        PutLittle(s, 18, static_cast<std::uint32_t>(Width), 4);
        PutLittle(s, 22, static_cast<std::uint32_t>(Height), 4);
        PutLittle(s, 26, 1, 2);
        PutLittle(s, 28, Bits, 2);
        PutLittle(s, 30, Compression, 4);
        PutLittle(s, 34, ImageSize, 4);
        // Cuts or extends to the exact length asked for. The filler has no zero byte, so
        // run-length pixels made of it never contain an end mark, which begins with a zero;
        // RunLengthWithoutEnd relies on that.
        if (CutTo >= 0) s.resize(static_cast<std::size_t>(CutTo), '\x55');
        return s;
    }
};

// Gives the checker just the first BitmapHeaderBytes bytes together with the length of the whole
// file, so claims have to be judged against that length and not against the bytes passed. The
// string is kept in a local because the view points into it.
std::string CheckedBmp(const Bmp& bmp) {
    const std::string file = bmp.Bytes();
    return CheckBitmapHeader(std::string_view(file).substr(0, BitmapHeaderBytes), file.size());
}

// Name becomes part of the test's name, so it has to be unique in its list and made of letters,
// digits or underscores.
struct BmpCase {
    const char* Name;
    Bmp Picture;
    const char* Complaint;  // a part of the report; empty: the picture is loaded
};

// Used by the TEST_P alone. The plain TESTs of the same name below do not use this fixture, and
// the parameterised ones run under the prefix "Cases/".
class PictureHeader : public ::testing::TestWithParam<BmpCase> {};

// Runs the header check alone, without decoding, so the cases can claim sizes that no test could
// afford to allocate.
TEST_P(PictureHeader, IsTakenOnlyWhenItFitsTheFile) {
    const BmpCase& c = GetParam();
    const std::string problem = CheckedBmp(c.Picture);
    // An empty complaint needs its own branch: searching for an empty text succeeds in any report,
    // so a wrongly refused picture would pass.
    if (*c.Complaint == '\0')
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.Complaint), std::string::npos) << problem;
}

// Limits are tried on both sides, such as 4096 and 4097 pixels. In RowsCutShort a row takes 300
// bytes, so 100 rows need 30000 while 99 rows, 29700 bytes, are there. With run-length pixels the
// size cannot be worked out from the sides, so ImageSize is what is compared: of 100 bytes 46
// follow the header, enough for 40 but not for 900. HeaderPastTheEnd needs 14 + 124 = 138 bytes
// and has 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureHeader,
    ::testing::Values(
        BmpCase{"Whole", {}, ""}, BmpCase{"TopDownRows", {.Height = -2}, ""},
        BmpCase{"LargestSide", {.Width = 4096, .Height = 1}, ""}, BmpCase{"EightBitRows", {.Width = 5, .Bits = 8}, ""},
        // The 1 KB picture that claimed gigabytes.
        BmpCase{"HugeInOneKilobyte", {.Width = 30000, .Height = 30000, .CutTo = 1024}, "30000 x 30000 pixels"},
        BmpCase{"HugeRunLength",
                {.Width = 30000, .Height = 30000, .Bits = 8, .Compression = 1, .CutTo = 1024},
                "30000 x 30000 pixels"},
        BmpCase{"WiderThanTheLimit", {.Width = 4097, .Height = 1}, "4097 x 1 pixels (at most 4096 x 4096)"},
        BmpCase{"TallerThanTheLimitTopDown", {.Width = 1, .Height = -4097}, "1 x 4097 pixels"},
        BmpCase{"NoWidth", {.Width = 0}, "0 x 2 pixels"},
        BmpCase{"RowsCutShort",
                {.Width = 100, .Height = 100, .CutTo = 54 + 300 * 99},
                "30000 bytes, and the file holds 29700"},
        BmpCase{"PixelsPastTheEnd", {.PixelsAt = 5000}, "start at byte 5000"},
        BmpCase{"PixelsInsideTheHeader", {.PixelsAt = 20}, "start at byte 20"},
        BmpCase{"OddBitCount", {.Bits = 7}, "7 bits per pixel"},
        BmpCase{"RunLengthOfWrongDepth", {.Bits = 24, .Compression = 1, .CutTo = 100}, "run-length pixels of 24 bits"},
        BmpCase{"RunLengthClaimingMore",
                {.Bits = 8, .Compression = 1, .ImageSize = 900, .CutTo = 100},
                "900 bytes of pixels"},
        BmpCase{"RunLengthThatFits", {.Bits = 8, .Compression = 1, .ImageSize = 40, .CutTo = 100}, ""},
        BmpCase{"UnknownHeaderSize", {.HeaderSize = 20}, "header size 20"},
        BmpCase{"HeaderPastTheEnd", {.HeaderSize = 124, .CutTo = 60}, "ends inside its header"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// Both kits decode pictures with DecodeBitmap: it refuses a lying header before it allocates
// anything, and says why for the report.
TEST(PictureHeader, TheDecoderRefusesALyingHeaderAndSaysWhy) {
    // Both halves of the test share this picture, the refusal first, so that the empty Pixels
    // checked after it cannot be confused with the result of the good decode.
    DecodedBitmap out;
    std::string why;
    const Bmp lying{.Width = 30000, .Height = 30000, .Bits = 8, .Compression = 1, .CutTo = 1024};
    EXPECT_FALSE(DecodeBitmap(lying.Bytes(), out, &why));
    EXPECT_NE(why.find("30000 x 30000 pixels"), std::string::npos) << why;
    EXPECT_TRUE(out.Pixels.empty());

    // Emptied so that the check after the good decode shows that success writes no reason; the
    // text of the refusal would otherwise still be there.
    why.clear();
    ASSERT_TRUE(DecodeBitmap(Bmp{}.Bytes(), out, &why));
    EXPECT_EQ(why, "");
    // The default picture is 3 x 2, so 6 pixels.
    EXPECT_EQ(out.Width * out.Height, 6);
}

// An empty report means "nothing to object to", not "this is a picture": without the BM signature
// the check has no opinion. DecodeBitmap does refuse such files, as the Empty and NoBitmap cases
// further down expect. Once the signature is there, a file too short for its header must be
// reported.
TEST(PictureHeader, AFileThatIsNoBitmapIsLeftToTheLoader) {
    EXPECT_EQ(CheckBitmapHeader("GIF89a", 6), "");
    EXPECT_EQ(CheckBitmapHeader("", 0), "");
    EXPECT_NE(CheckBitmapHeader("BM\x10", 3), "") << "a bitmap cut inside its first header";
}

// RIFF, then "fmt " (16 bytes) and "data" chunks; sizes as given.
std::string Wave(std::uint32_t dataSize, std::uint32_t dataClaimed, long long riffClaimed = -1) {
    // The 44 bytes are 12 for RIFF, its size and WAVE, 24 for the "fmt " chunk with its 8-byte
    // head, and 8 for the head of "data". The fields inside "fmt " stay zero, so the result suits
    // checks of chunk sizes and is no playable sound.
    std::string s(44 + dataSize, '\0');
    s.replace(0, 4, "RIFF");
    // A RIFF size leaves out the 8 bytes of its own name and size: with 100 bytes of data the file
    // has 144 and the true claim is 136. A negative riffClaimed asks for that true size.
    PutLittle(s, 4,
              riffClaimed >= 0 ? static_cast<std::uint32_t>(riffClaimed) : static_cast<std::uint32_t>(s.size() - 8), 4);
    s.replace(8, 8, "WAVEfmt ");
    PutLittle(s, 16, 16, 4);
    s.replace(36, 4, "data");
    PutLittle(s, 40, dataClaimed, 4);
    return s;
}

// Tries the inner chunk and the outer RIFF size separately, as either can lie while the other is
// right. RIFF pads odd chunks to an even length, but a last chunk of 101 bytes without its pad is
// still accepted. The cut to 10 bytes ends inside the 12-byte RIFF head.
TEST(SoundChunks, MustFitTheirFile) {
    EXPECT_EQ(CheckWaveChunks(Wave(100, 100)), "");
    EXPECT_EQ(CheckWaveChunks(Wave(101, 101)), "") << "an odd chunk without its pad byte at the end";
    EXPECT_NE(CheckWaveChunks(Wave(100, 2000000000)).find("\"data\" chunk claims 2000000000 bytes"), std::string::npos);
    EXPECT_NE(CheckWaveChunks(Wave(100, 100, 5000)).find("RIFF chunk claims 5000 bytes"), std::string::npos);
    EXPECT_NE(CheckWaveChunks(Wave(100, 100).substr(0, 10)), "");
    EXPECT_EQ(CheckWaveChunks("OggS and more"), "") << "no RIFF file: left to the loader";
}

// MThd (6 bytes), then one MTrk of trackSize bytes claiming trackClaimed.
std::string Tune(std::uint32_t trackSize, std::uint32_t trackClaimed, std::uint32_t headerClaimed = 6) {
    // 14 bytes for the MThd chunk, 8 for its head and 6 for its fields, then 8 for the head of
    // MTrk. The fields of MThd and the track's content stay zero, since only the chunk sizes
    // matter here.
    std::string s(22 + trackSize, '\0');
    s.replace(0, 4, "MThd");
    PutBig(s, 4, headerClaimed);
    s.replace(14, 4, "MTrk");
    PutBig(s, 18, trackClaimed);
    return s;
}

// Covers a claim that is too large in either chunk, and one that is too small: MThd needs 6 bytes
// for its fields, so a claim of 2 is refused although it fits the file.
TEST(TuneChunks, MustFitTheirFile) {
    EXPECT_EQ(CheckMidiChunks(Tune(50, 50)), "");
    EXPECT_NE(CheckMidiChunks(Tune(50, 90000)).find("\"MTrk\" chunk claims 90000 bytes, and only 50 bytes follow"),
              std::string::npos);
    EXPECT_NE(CheckMidiChunks(Tune(50, 50, 70000)).find("\"MThd\" chunk claims 70000"), std::string::npos);
    EXPECT_NE(CheckMidiChunks(Tune(50, 50, 2)), "") << "a header too short for its fields";
    EXPECT_EQ(CheckMidiChunks("RIFF"), "") << "no MIDI file: left to the loader";
}

// Every picture the decoder cannot read says why, so the game's one line can.
struct UnreadPictureCase {
    // Unlike in BmpCase, each Complaint here holds text, because every one of these pictures is
    // refused.
    const char* Name;
    std::string File;
    const char* Complaint;
};

// An 8-bit picture width x 1 whose palette has colours entries and whose pixels are all pixel.
std::string EightBitPicture(std::uint32_t colours, std::uint8_t pixel, std::int32_t width = 4) {
    // The pixels start right after the palette of 4 bytes a colour: with 2 colours at byte 54 + 8
    // = 62.
    Bmp header{.Width = width, .Height = 1, .Bits = 8, .PixelsAt = 54 + 4 * colours};
    // Only the header is kept; the pixels Bytes() adds are dropped, as the palette has to come
    // between.
    std::string s = header.Bytes().substr(0, 54);
    // Byte 46 holds the number of palette colours.
    PutLittle(s, 46, colours, 4);
    s += std::string(4 * colours, '\x40');
    // The row is filled up to a multiple of 4 bytes: a width of 4 stays 4, a width of 5 becomes 8.
    s += std::string(static_cast<std::size_t>(width + 3) / 4 * 4, static_cast<char>(pixel));
    // The length in the header is written again, because Bytes() put in that of its own picture
    // without a palette.
    PutLittle(s, 2, static_cast<std::uint32_t>(s.size()), 4);
    return s;
}

// Changes the claimed number of colours and nothing else. A two-colour picture 4 pixels wide has
// 66 bytes; claiming 200 colours asks for 800 bytes of palette from byte 54, far past its end.
std::string WithColoursClaimed(std::string picture, std::uint32_t colours) {
    PutLittle(picture, 46, colours, 4);
    return picture;
}

// Built by hand because the 12-byte header has another layout than Bmp writes: width and height
// are 16-bit fields at bytes 18 and 20, followed by the planes and the bits per pixel. The picture
// is 1 x 1 at 24 bits with its pixels at byte 26, so the kind of header is the thing left to
// refuse.
std::string OldHeaderPicture() {
    std::string s(14 + 12 + 4 * 2, '\0');
    s.replace(0, 2, "BM");
    PutLittle(s, 10, 26, 4);
    PutLittle(s, 14, 12, 4);
    PutLittle(s, 18, 1, 2);
    PutLittle(s, 20, 1, 2);
    PutLittle(s, 22, 1, 2);
    PutLittle(s, 24, 24, 2);
    return s;
}

class UnreadPicture : public ::testing::TestWithParam<UnreadPictureCase> {};

// Goes through the whole decoder, not just the header check, so it also covers faults found in the
// palette or the pixels. Pixels must be empty even when the fault shows up that late.
TEST_P(UnreadPicture, IsRefusedWithItsReason) {
    DecodedBitmap out;
    std::string why;
    EXPECT_FALSE(DecodeBitmap(GetParam().File, out, &why));
    EXPECT_NE(why.find(GetParam().Complaint), std::string::npos) << why;
    EXPECT_TRUE(out.Pixels.empty());
}

// The compressed cases cut to 70 bytes have 16 after the header, so their claimed 8 bytes fit and
// the report has to be about the compression itself. PaletteIndexOutOfRange uses colour 5 where
// just 0 and 1 exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadPicture,
    ::testing::Values(
        UnreadPictureCase{"Empty", "", "the file is empty"},
        UnreadPictureCase{"NoBitmap", "GIF89a and more", "no BMP picture"},
        UnreadPictureCase{"OneBit", Bmp{.Bits = 1}.Bytes(), "pixels have 1 bit each"},
        UnreadPictureCase{"FourBits", Bmp{.Bits = 4}.Bytes(), "pixels have 4 bits each"},
        UnreadPictureCase{"SixteenBits", Bmp{.Bits = 16}.Bytes(), "pixels have 16 bits each"},
        UnreadPictureCase{"ThirtyTwoBits", Bmp{.Bits = 32}.Bytes(), "pixels have 32 bits each"},
        UnreadPictureCase{"BitFields", Bmp{.Bits = 16, .Compression = 3}.Bytes(), "BITFIELDS"},
        UnreadPictureCase{"Rle4", Bmp{.Bits = 4, .Compression = 2, .ImageSize = 8, .CutTo = 70}.Bytes(), "RLE4"},
        UnreadPictureCase{"Jpeg", Bmp{.Bits = 0, .Compression = 4, .ImageSize = 8, .CutTo = 70}.Bytes(), "JPEG"},
        UnreadPictureCase{"Png", Bmp{.Bits = 0, .Compression = 5, .ImageSize = 8, .CutTo = 70}.Bytes(), "PNG"},
        UnreadPictureCase{"UnknownCompression", Bmp{.Compression = 9}.Bytes(), "compression kind 9"},
        UnreadPictureCase{"TopDownRunLength", Bmp{.Height = -2, .Bits = 8, .Compression = 1, .CutTo = 70}.Bytes(),
                          "run-length rows run from the top"},
        UnreadPictureCase{"RunLengthWithoutEnd",
                          Bmp{.Width = 4, .Height = 1, .Bits = 8, .Compression = 1, .CutTo = 54 + 1024 + 4}.Bytes(),
                          "end before their end mark"},
        UnreadPictureCase{"PaletteIndexOutOfRange", EightBitPicture(2, 5), "pixel 0, 0 is colour 5 of a palette of 2"},
        UnreadPictureCase{"PaletteCutShort", WithColoursClaimed(EightBitPicture(2, 0), 200), "ends inside its palette"},
        UnreadPictureCase{"OldHeader", OldHeaderPicture(), "old 12-byte kind"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// The counterpart of PaletteIndexOutOfRange: the same colour 5 is the last valid index once the
// palette has 6 entries.
TEST(UnreadPicture, APaletteOfTheRightSizeIsRead) {
    DecodedBitmap out;
    std::string why;
    ASSERT_TRUE(DecodeBitmap(EightBitPicture(6, 5), out, &why)) << why;
    EXPECT_EQ(out.Width, 4);
    // 0x40 keeps its top 5 bits as 8 for red and blue and its top 6 as 16 for green: 8 << 11 | 16
    // << 5 | 8 is 0x4208.
    EXPECT_EQ(out.Pixels[3], 0x4208) << "the palette's grey 0x40 0x40 0x40 in 5-6-5";
}

// RIFF WAVE with a "fmt " chunk of the given fields and a "data" chunk of dataBytes.
struct Wav {
    // The defaults are a sound that is accepted, 16-bit stereo PCM at 44100 Hz, so each case
    // changes just what it is about.
    std::uint16_t Tag = 1, Channels = 2;
    std::uint32_t Rate = 44100;
    std::uint16_t Bits = 16;
    std::uint32_t DataBytes = 400;
    int BlockAlign = -1;          // as the channels and bits make it, unless given
    std::uint16_t SubFormat = 0;  // an extensible format's own tag, when not 0
    // DataFirst swaps the two chunks, and WithData set to false leaves out the "data" chunk
    // altogether, head included.
    bool DataFirst = false, WithData = true;

    // The RIFF and chunk sizes are always true here; what a case can get wrong are the fields of
    // the format and the order or presence of the chunks. Wave above is the one for lying sizes.
    std::string Bytes() const {
        // An extensible format adds 24 bytes to the 16 of the plain one: a 2-byte length and the
        // 22 bytes it counts.
        std::string format(SubFormat ? 40 : 16, '\0');
        PutLittle(format, 0, Tag, 2);
        PutLittle(format, 2, Channels, 2);
        PutLittle(format, 4, Rate, 4);
        // Bytes of one sample for all channels: 2 channels of 16 bits make 4. A BlockAlign of 0
        // counts as given, which is why the mark for "not given" is negative.
        const std::uint32_t align = BlockAlign >= 0 ? static_cast<std::uint32_t>(BlockAlign) : Channels * Bits / 8u;
        PutLittle(format, 8, Rate * align, 4);
        PutLittle(format, 12, align, 2);
        PutLittle(format, 14, Bits, 2);
        if (SubFormat) {
            PutLittle(format, 16, 22, 2);
            // The extensible format's own kind is a 16-byte identifier from byte 24, and its first
            // two bytes carry the plain format tag, 1 for PCM.
            PutLittle(format, 24, SubFormat, 2);
        }
        std::string fmt = "fmt " + std::string(4, '\0') + format, data = "data" + std::string(4 + DataBytes, '\0');
        PutLittle(fmt, 4, static_cast<std::uint32_t>(format.size()), 4);
        PutLittle(data, 4, DataBytes, 4);
        if (!WithData) data.clear();
        std::string s = "RIFF" + std::string(4, '\0') + "WAVE" + (DataFirst ? data + fmt : fmt + data);
        // Filled in last, because the total depends on which chunks were put in.
        PutLittle(s, 4, static_cast<std::uint32_t>(s.size() - 8), 4);
        return s;
    }
};

struct WavCase {
    const char* Name;
    std::string File;
    const char* Complaint;  // empty: the sound is taken
};

class SoundFormat : public ::testing::TestWithParam<WavCase> {};

// The output is 44100 frames a second of 4 bytes each, and the converted sizes expected in the
// cases follow from these two figures.
TEST_P(SoundFormat, IsTakenOnlyWhenTheMixerCanAffordIt) {
    const std::string problem = CheckWaveFormat(GetParam().File, {.Rate = 44100, .BytesPerFrame = 4});
    if (*GetParam().Complaint == '\0')
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(GetParam().Complaint), std::string::npos) << problem;
}

// The converted size is frames * 44100 / 4000 * 4 in the last two cases: 770000 one-byte frames
// become 8489250 frames or 33957000 bytes, over the limit of 33554432, and 760000 become 33516000,
// just within it. ChunkClaimingMore has a format of zeros as well, yet the report must name the
// chunk's claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundFormat,
    ::testing::Values(
        WavCase{"StereoSixteenBits", Wav{}.Bytes(), ""},
        WavCase{"MonoEightBitsAtTheLowestRate", Wav{.Channels = 1, .Rate = 4000, .Bits = 8}.Bytes(), ""},
        WavCase{"HighestRate", Wav{.Rate = 192000}.Bytes(), ""},
        WavCase{"ExtensiblePcm", Wav{.Tag = 0xFFFE, .SubFormat = 1}.Bytes(), ""},
        // The 2 KB sound at 1 Hz that became 800 MB.
        WavCase{"OneHertz", Wav{.Channels = 1, .Rate = 1, .Bits = 8, .DataBytes = 2000}.Bytes(),
                "its rate is 1 Hz (4000 to 192000 Hz"},
        WavCase{"BelowTheLowestRate", Wav{.Rate = 3999}.Bytes(), "3999 Hz"},
        WavCase{"AboveTheHighestRate", Wav{.Rate = 192001}.Bytes(), "192001 Hz"},
        WavCase{"ThreeChannels", Wav{.Channels = 3}.Bytes(), "3 channels"},
        WavCase{"NoChannels", Wav{.Channels = 0}.Bytes(), "0 channels"},
        WavCase{"TwentyFourBits", Wav{.Bits = 24}.Bytes(), "24 bits"},
        WavCase{"FloatSamples", Wav{.Tag = 3, .Bits = 32}.Bytes(), "format 3, not PCM"},
        WavCase{"ExtensibleFloat", Wav{.Tag = 0xFFFE, .SubFormat = 3}.Bytes(), "format 65534, not PCM"},
        WavCase{"FramesOfTheWrongSize", Wav{.BlockAlign = 0}.Bytes(), "frames of 0 bytes"},
        WavCase{"SamplesBeforeTheirFormat", Wav{.DataFirst = true}.Bytes(), "before their format"},
        WavCase{"NoSamples", Wav{.WithData = false}.Bytes(), "holds no samples"},
        WavCase{"NoWave", std::string("OggS and more bytes than twelve"), "no WAV sound"},
        WavCase{"ChunkClaimingMore", Wave(100, 2000000000), "\"data\" chunk claims 2000000000 bytes"},
        // 8-bit mono at 4 kHz becomes 11.025 times the frames, of 4 bytes each: the limit is 32 MiB.
        WavCase{"LargeOnceConverted", Wav{.Channels = 1, .Rate = 4000, .Bits = 8, .DataBytes = 770000}.Bytes(),
                "its 770000 bytes of samples become 33957000 bytes once converted for output (at most 33554432 bytes)"},
        WavCase{"JustWithinOnceConverted", Wav{.Channels = 1, .Rate = 4000, .Bits = 8, .DataBytes = 760000}.Bytes(),
                ""}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

struct TuneCase {
    const char* Name;
    std::string File;
    // Compared only when the count ends without a problem of its own, so cases with a malformed
    // tune put 0 in both.
    std::uint64_t Notes, MostAtOnce;
    const char* Complaint;  // empty: the tune is taken
};

class TuneNotesCount : public ::testing::TestWithParam<TuneCase> {};

// Checks the counting and the verdict separately: a tune over a limit can be counted without a
// problem and still be refused by CheckTune, so its figures are compared too.
TEST_P(TuneNotesCount, CountsWhatTheSynthesiserWouldPlayAndRefusesBeyondTheLimits) {
    const TuneCase& c = GetParam();
    const TuneNotes counted = CountTuneNotes(c.File, MaxTuneNotes);
    const std::string problem = CheckTune(c.File);
    if (counted.Problem.empty()) {
        EXPECT_EQ(counted.Notes, c.Notes);
        EXPECT_EQ(counted.MostAtOnce, c.MostAtOnce);
    }
    if (*c.Complaint == '\0')
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.Complaint), std::string::npos) << problem;
}

// Events are pairs of a delta time and bytes. Bytes holding a zero are given with their length, as
// a plain literal would end there. In the running status case "\x40\x60" reuses the note-on before
// it and a velocity of 0 ends a note: 60 and 64 overlap and 67 comes after both, so 3 notes, 2 at
// once. In TracksSoundTogether the notes last from tick 0 to 96 and from 48 to 144.
// CutInsideADelta has a delta and a note in bytes 0 to 3, then at byte 4 a delta byte whose top
// bit promises another.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuneNotesCount,
    ::testing::Values(
        TuneCase{"Chord",
                 MidiFile({{{0, NoteOn(60)},
                            {0, NoteOn(64)},
                            {0, NoteOn(67)},
                            {96, NoteOff(60)},
                            {0, NoteOff(64)},
                            {0, NoteOff(67)}}}),
                 3, 3, ""},
        TuneCase{"RunningStatusAndVelocityZeroEnds",
                 MidiFile({{{0, NoteOn(60)},
                            {0, "\x40\x60"},
                            {48, std::string("\x3C\x00", 2)},
                            {0, std::string("\x40\x00", 2)},
                            {0, "\x43\x60"}}}),
                 3, 2, ""},
        TuneCase{"OneNoteEndsAsTheNextStarts",
                 MidiFile({{{0, NoteOn(60)}, {24, NoteOff(60)}, {0, NoteOn(62)}, {24, NoteOff(62)}}}), 2, 1, ""},
        TuneCase{"TracksSoundTogether",
                 MidiFile({{{0, NoteOn(48, 1)}, {96, NoteOff(48, 1)}}, {{48, NoteOn(52, 2)}, {96, NoteOff(52, 2)}}}), 2,
                 2, ""},
        TuneCase{"TheSameKeyOnAnotherChannelIsAnotherNote",
                 MidiFile({{{0, NoteOn(60, 0)}, {0, NoteOn(60, 1)}, {10, NoteOff(60, 0)}}}), 2, 2, ""},
        TuneCase{"MetaSysexAndProgramChangesBetween",
                 MidiFile({{{0, std::string("\xFF\x51\x03\x07\xA1\x20", 6)},
                            {0, std::string("\xF0\x02\x7E\xF7", 4)},
                            {0, "\xC0\x05"},
                            {0, NoteOn(60)},
                            {5, std::string("\xE0\x00\x40", 3)},
                            {5, NoteOff(60)}}}),
                 1, 1, ""},
        TuneCase{"NoEndMark", MidiFile({{{0, NoteOn(60)}, {5, NoteOff(60)}}}, false), 1, 1, ""},
        TuneCase{"AsManyAtOnceAsAllowed", MidiFile({NotesTogether(MaxTuneNotesAtOnce, 96)}), MaxTuneNotesAtOnce,
                 MaxTuneNotesAtOnce, ""},
        TuneCase{"OneMoreAtOnce", MidiFile({NotesTogether(MaxTuneNotesAtOnce + 1, 96)}), MaxTuneNotesAtOnce + 1,
                 MaxTuneNotesAtOnce + 1, "sounds 65 notes at once (at most 64)"},
        TuneCase{"AtOnceOverTracks", MidiFile({NotesTogether(40, 96), NotesTogether(40, 96)}), 80, 80,
                 "sounds 80 notes at once"},
        // Two notes a second, at the tempo a file without one plays at (120 quarter notes a minute).
        TuneCase{"AsManyNotesAsAllowed", MidiFile({NotesOneAfterAnother(MaxTuneNotes, 48)}), MaxTuneNotes, 1, ""},
        // Counting stops right after the limit.
        TuneCase{"OneNoteMore", MidiFile({NotesOneAfterAnother(MaxTuneNotes + 1, 48)}), MaxTuneNotes + 1, 0,
                 "plays more than 50000 notes"},
        // At the fastest tempo, a microsecond a quarter note, 200 short notes start within a millisecond.
        TuneCase{"ManyNotesAtTheFastestTempo",
                 MidiFile({{{0, std::string("\xFF\x51\x03\x00\x00\x01", 6)}}, NotesOneAfterAnother(200)}), 200, 1,
                 "it starts 200 notes within one second (at most 128)"},
        TuneCase{"NoTickLength", MidiFile({}).replace(12, 2, std::string(2, '\0')), 0, 0, "no length to a tick"},
        TuneCase{"DataWithoutStatus", MidiFile({{{0, "\x3C\x60"}}}), 0, 0,
                 "a data byte comes with no status at byte 0"},
        TuneCase{"CutInsideANote", MidiFile({{{0, "\x90\x3C"}}}, false), 0, 0, "an event is cut short"},
        TuneCase{"CutInsideADelta", MidiFile({{{0, NoteOn(60) + "\x81"}}}, false), 0, 0,
                 "an event is cut short at byte 4"},
        TuneCase{"DeltaOfFiveBytes", MidiFile({}) + "MTrk" + test::BigEndian32(8) + "\x81\x81\x81\x81\x01\x90\x3C\x60",
                 0, 0, "an event is cut short at byte 0"},
        TuneCase{"MetaPastItsTrack", MidiFile({{{0, std::string("\xFF\x01\x7F\x41", 4)}}}, false), 0, 0, "cut short"},
        TuneCase{"DataByteAboveOneHundredTwentySeven", MidiFile({{{0, "\x90\x3C\xC0"}}}), 0, 0, "above 127"},
        TuneCase{"NoStatusOfAFile", MidiFile({{{0, "\xF4"}}}), 0, 0, "the status 244 belongs to no file's event"},
        TuneCase{"NoTune", "RIFF and more bytes", 0, 0, "no MIDI tune"},
        TuneCase{"ChunkClaimingMore", Tune(50, 90000), 0, 0, "claims 90000 bytes"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// With a limit of 10 the count ends at 11, enough to know the limit is passed without reading the
// other notes, and MostAtOnce is then left at 0. A limit equal to the number of notes does not cut
// the count short.
TEST(TuneNotesCount, StopsRightAfterItsLimit) {
    const std::string tune = MidiFile({NotesOneAfterAnother(1000)});
    EXPECT_EQ(CountTuneNotes(tune, 10).Notes, 11u);
    EXPECT_EQ(CountTuneNotes(tune, 10).MostAtOnce, 0u);
    EXPECT_EQ(CountTuneNotes(tune, 1000).Notes, 1000u);
}

}  // namespace
}  // namespace orvanta
