// Headers that claim more than their file holds: pictures, sounds and the tune are checked
// before a loader trusts their sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/BitmapFile.h"
#include "kit/FileHeaders.h"

namespace orvanta {
namespace {

void PutLittle(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

void PutBig(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * (3 - i)));
}

// A BMP with a 40-byte header: width x height at bits, pixels from byte 54, whole rows.
struct Bmp {
    std::int32_t Width = 3, Height = 2;
    std::uint32_t Bits = 24, Compression = 0, ImageSize = 0, HeaderSize = 40, PixelsAt = 54;
    long long CutTo = -1;  // the file's length, when it is not the whole picture

    std::string Bytes() const {
        const std::int64_t rows = Height < 0 ? -std::int64_t{Height} : Height;
        const std::int64_t stride = (std::int64_t{Width} * Bits + 31) / 32 * 4;
        std::string s(static_cast<std::size_t>(54 + (CutTo >= 0 ? 0 : stride * rows)), '\0');
        s[0] = 'B';
        s[1] = 'M';
        PutLittle(s, 2, static_cast<std::uint32_t>(s.size()), 4);
        PutLittle(s, 10, PixelsAt, 4);
        PutLittle(s, 14, HeaderSize, 4);
        PutLittle(s, 18, static_cast<std::uint32_t>(Width), 4);
        PutLittle(s, 22, static_cast<std::uint32_t>(Height), 4);
        PutLittle(s, 26, 1, 2);
        PutLittle(s, 28, Bits, 2);
        PutLittle(s, 30, Compression, 4);
        PutLittle(s, 34, ImageSize, 4);
        if (CutTo >= 0) s.resize(static_cast<std::size_t>(CutTo), '\x55');
        return s;
    }
};

std::string CheckedBmp(const Bmp& bmp) {
    const std::string file = bmp.Bytes();
    return CheckBitmapHeader(std::string_view(file).substr(0, BitmapHeaderBytes), file.size());
}

struct BmpCase {
    const char* Name;
    Bmp Picture;
    const char* Complaint;  // a part of the report; empty: the picture is loaded
};

class PictureHeader : public ::testing::TestWithParam<BmpCase> {};

TEST_P(PictureHeader, IsTakenOnlyWhenItFitsTheFile) {
    const BmpCase& c = GetParam();
    const std::string problem = CheckedBmp(c.Picture);
    if (*c.Complaint == '\0')
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.Complaint), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureHeader,
    ::testing::Values(
        BmpCase{"Whole", {}, ""},
        BmpCase{"TopDownRows", {.Height = -2}, ""},
        BmpCase{"LargestSide", {.Width = 4096, .Height = 1}, ""},
        BmpCase{"EightBitRows", {.Width = 5, .Bits = 8}, ""},
        // The 1 KB picture that claimed gigabytes.
        BmpCase{"HugeInOneKilobyte", {.Width = 30000, .Height = 30000, .CutTo = 1024}, "30000 x 30000 pixels"},
        BmpCase{"HugeRunLength", {.Width = 30000, .Height = 30000, .Bits = 8, .Compression = 1, .CutTo = 1024},
                "30000 x 30000 pixels"},
        BmpCase{"WiderThanTheLimit", {.Width = 4097, .Height = 1}, "4097 x 1 pixels (at most 4096 x 4096)"},
        BmpCase{"TallerThanTheLimitTopDown", {.Width = 1, .Height = -4097}, "1 x 4097 pixels"},
        BmpCase{"NoWidth", {.Width = 0}, "0 x 2 pixels"},
        BmpCase{"RowsCutShort", {.Width = 100, .Height = 100, .CutTo = 54 + 300 * 99}, "30000 bytes, and the file holds 29700"},
        BmpCase{"PixelsPastTheEnd", {.PixelsAt = 5000}, "start at byte 5000"},
        BmpCase{"PixelsInsideTheHeader", {.PixelsAt = 20}, "start at byte 20"},
        BmpCase{"OddBitCount", {.Bits = 7}, "7 bits per pixel"},
        BmpCase{"RunLengthOfWrongDepth", {.Bits = 24, .Compression = 1, .CutTo = 100}, "run-length pixels of 24 bits"},
        BmpCase{"RunLengthClaimingMore", {.Bits = 8, .Compression = 1, .ImageSize = 900, .CutTo = 100}, "900 bytes of pixels"},
        BmpCase{"RunLengthThatFits", {.Bits = 8, .Compression = 1, .ImageSize = 40, .CutTo = 100}, ""},
        BmpCase{"UnknownHeaderSize", {.HeaderSize = 20}, "header size 20"},
        BmpCase{"HeaderPastTheEnd", {.HeaderSize = 124, .CutTo = 60}, "ends inside its header"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Both kits decode pictures with DecodeBitmap: it refuses a lying header before it allocates
// anything, and says why for the report.
TEST(PictureHeader, TheDecoderRefusesALyingHeaderAndSaysWhy) {
    DecodedBitmap out;
    std::string why;
    const Bmp lying{.Width = 30000, .Height = 30000, .Bits = 8, .Compression = 1, .CutTo = 1024};
    EXPECT_FALSE(DecodeBitmap(lying.Bytes(), out, &why));
    EXPECT_NE(why.find("30000 x 30000 pixels"), std::string::npos) << why;
    EXPECT_TRUE(out.Pixels.empty());

    why.clear();
    ASSERT_TRUE(DecodeBitmap(Bmp{}.Bytes(), out, &why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(out.Width * out.Height, 6);
}

TEST(PictureHeader, AFileThatIsNoBitmapIsLeftToTheLoader) {
    EXPECT_EQ(CheckBitmapHeader("GIF89a", 6), "");
    EXPECT_EQ(CheckBitmapHeader("", 0), "");
    EXPECT_NE(CheckBitmapHeader("BM\x10", 3), "") << "a bitmap cut inside its first header";
}

// RIFF, then "fmt " (16 bytes) and "data" chunks; sizes as given.
std::string Wave(std::uint32_t dataSize, std::uint32_t dataClaimed, long long riffClaimed = -1) {
    std::string s(44 + dataSize, '\0');
    s.replace(0, 4, "RIFF");
    PutLittle(s, 4, riffClaimed >= 0 ? static_cast<std::uint32_t>(riffClaimed) : static_cast<std::uint32_t>(s.size() - 8), 4);
    s.replace(8, 8, "WAVEfmt ");
    PutLittle(s, 16, 16, 4);
    s.replace(36, 4, "data");
    PutLittle(s, 40, dataClaimed, 4);
    return s;
}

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
    std::string s(22 + trackSize, '\0');
    s.replace(0, 4, "MThd");
    PutBig(s, 4, headerClaimed);
    s.replace(14, 4, "MTrk");
    PutBig(s, 18, trackClaimed);
    return s;
}

TEST(TuneChunks, MustFitTheirFile) {
    EXPECT_EQ(CheckMidiChunks(Tune(50, 50)), "");
    EXPECT_NE(CheckMidiChunks(Tune(50, 90000)).find("\"MTrk\" chunk claims 90000 bytes, and only 50 bytes follow"),
              std::string::npos);
    EXPECT_NE(CheckMidiChunks(Tune(50, 50, 70000)).find("\"MThd\" chunk claims 70000"), std::string::npos);
    EXPECT_NE(CheckMidiChunks(Tune(50, 50, 2)), "") << "a header too short for its fields";
    EXPECT_EQ(CheckMidiChunks("RIFF"), "") << "no MIDI file: left to the loader";
}

}  // namespace
}  // namespace orvanta
