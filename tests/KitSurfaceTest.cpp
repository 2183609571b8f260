// The drawing kit: BMP loading, colour keys, clipping of Blit and StretchBlit.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "kit/BitmapFile.h"
#include "kit/KeptPictures.h"
#include "kit/NdxSurface.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Appends the low 16 bits of v, low byte first, as BMP headers want them: 0x1234 goes in as 34 12.
// Higher bits are dropped, so wider values must go through Put32.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so the whole value is little-endian too: the palette entry 0x00FF0000
// becomes the bytes 00 00 FF 00.
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A BMP file with the given bit depth, compression (0 plain, 1 RLE8), palette and pixel bytes.
std::string Bmp(int w, int h, int bits, int compression, const std::vector<std::uint32_t>& palette,
                const std::string& pixels) {
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 14 + 40 + 4 * 4 = 70 with four colours, 54 with an empty palette.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    std::string s = "BM";
    Put32(s, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));  // bottom-up
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(bits));
    Put32(s, static_cast<std::uint32_t>(compression));
    Put32(s, static_cast<std::uint32_t>(pixels.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, static_cast<std::uint32_t>(palette.size()));
    Put32(s, 0);
    for (auto c : palette) Put32(s, c);  // 0x00RRGGBB stored as B, G, R, 0
    return s + pixels;
}

class BitmapFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side off each other's files.
    // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before the path is handed out.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = fs::temp_directory_path() / ("orvanta-kit-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(p, std::ios::binary) << bytes;
        files_.push_back(p);
        return p;
    }
    // Removing a path that does not exist is no error, so a test may list a file here before it is
    // sure to be written.
    void TearDown() override {
        for (auto& p : files_) fs::remove(p);
    }
    std::vector<fs::path> files_;
};

// Five bits of red on top, six of green, five of blue at the bottom.
constexpr std::uint16_t Red565 = 0xF800, Green565 = 0x07E0, Blue565 = 0x001F, White565 = 0xFFFF;

// 2 x 2 picture: top row red, green; bottom row blue, white.
TEST_F(BitmapFiles, LoadsEightBitPlainRleAndTwentyFourBitAlike) {
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Rows are stored bottom-up and padded to four bytes.
    const std::string plain8 = std::string("\x02\x03\0\0", 4) + std::string("\x00\x01\0\0", 4);
    // Pairs of count and palette index: 01 02 01 03 is one blue and one white pixel. 00 00 ends a
    // row and 00 01 ends the picture. The length is passed because a plain C string would stop at
    // the first zero byte.
    const std::string rle8 = std::string("\x01\x02\x01\x03\x00\x00", 6) + std::string("\x01\x00\x01\x01\x00\x01", 6);
    // Three bytes per pixel in the order B, G, R. Two pixels take six bytes, so each row gets two
    // bytes of padding to reach a multiple of four.
    const std::string rgb24 =
        std::string("\xFF\x00\x00\xFF\xFF\xFF\0\0", 8) + std::string("\x00\x00\xFF\x00\xFF\x00\0\0", 8);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain8.bmp", Bmp(2, 2, 8, 0, palette, plain8)},
        {"rle8.bmp", Bmp(2, 2, 8, 1, palette, rle8)},
        {"rgb24.bmp", Bmp(2, 2, 24, 0, {}, rgb24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, so pixels from the case before cannot make this one pass.
        NDX_Surface s;
        ASSERT_TRUE(s.LoadBitmap(Write(c.name, c.bytes).string()));
        ASSERT_EQ(s.Width(), 2);
        ASSERT_EQ(s.Height(), 2);
        EXPECT_EQ(s.Pixel(0, 0), Red565);
        EXPECT_EQ(s.Pixel(1, 0), Green565);
        EXPECT_EQ(s.Pixel(0, 1), Blue565);
        EXPECT_EQ(s.Pixel(1, 1), White565);
    }
}

// A process that keeps decoded pictures (the hall) must still see a picture file replaced
// under it, and a file damaged since is refused as it would be the first time.
TEST_F(BitmapFiles, KeptPicturesAreReadAgainWhenTheFileChanges) {
    KeepDecodedPictures(true);
    // One pixel takes three bytes and one of padding. The length 3 is given because the colours
    // contain zero bytes.
    const auto pixel24 = [](const char* bgr) { return Bmp(1, 1, 24, 0, {}, std::string(bgr, 3) + '\0'); };
    const fs::path path = Write("kept.bmp", pixel24("\x00\x00\xFF"));
    // Loads into a new surface each time, so the colour can come only from the file or the kept
    // picture. A refused load gives nullopt, which no colour equals.
    const auto loaded = [&] {
        NDX_Surface s;
        return s.LoadBitmap(path.string()) ? std::optional<std::uint16_t>(s.Pixel(0, 0)) : std::nullopt;
    };
    EXPECT_EQ(loaded(), Red565);
    EXPECT_EQ(loaded(), Red565) << "kept";
    // Same size, other colour: only the file's time tells them apart.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << pixel24("\x00\xFF\x00");
    // Both writes may fall within one step of the file clock, and both files are 54 + 4 = 58 bytes
    // long. Moving the time on by five seconds makes the change certain to show.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(loaded(), Green565);
    // Ten bytes instead of 58, so the size changes as well and the time need not be moved on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "BM damaged";
    EXPECT_EQ(loaded(), std::nullopt);
    // Turned off again for the tests that run after this one in the same process. The checks above
    // are all EXPECT, so a failing one still gets here.
    KeepDecodedPictures(false);
}

TEST_F(BitmapFiles, MissingOrDamagedFileLeavesAnEmptySurfaceThatDrawsNothing) {
    // The name is given here and the loads below use other paths, yet the draw log must report
    // this name.
    NDX_Surface broken{"images/broken.bmp"};
    EXPECT_FALSE(broken.LoadBitmap("/nonexistent/picture.bmp"));
    EXPECT_FALSE(broken.LoadBitmap(Write("garbage.bmp", "BM this is not a picture").string()));
    EXPECT_TRUE(broken.Empty());

    NDX_Surface target;
    target.Create(4, 4);
    // White rather than 0, so that a blit writing zeros from the empty surface would show.
    target.FillSurface(White565);
    std::vector<NDX_DrawRecord> log;
    target.DrawLog = &log;
    target.Blit(broken, 0, 0, {0, 0, 4, 4});
    target.StretchBlit(broken, {0, 0, 4, 4}, {0, 0, 4, 4});
    EXPECT_EQ(target.Pixel(2, 2), White565);
    // Both calls are recorded although neither draws: the log tells what was asked for.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Picture, "images/broken.bmp");
}

TEST_F(BitmapFiles, ScreenshotRoundTripsThroughTwentyFourBitBmp) {
    NDX_Surface s;
    // Three pixels make nine bytes a row, which has to be padded to twelve, so a mistake in
    // padding would shift the second row.
    s.Create(3, 2);
    s.SetPixel(0, 0, Red565);
    s.SetPixel(2, 1, Blue565);
    const fs::path p = fs::temp_directory_path() / ("orvanta-kit-shot-" + std::to_string(::getpid()) + ".bmp");
    // Listed before saving, so TearDown removes the file even when an assertion ends the test
    // early.
    files_.push_back(p);
    ASSERT_TRUE(s.SaveBitmap24(p.string()));
    std::ifstream in(p, std::ios::binary);
    std::string header(30, '\0');
    in.read(header.data(), 30);
    // Byte 28 is the low byte of the bit count: 14 bytes of file header, then 14 into the info
    // header.
    EXPECT_EQ(static_cast<unsigned char>(header[28]), 24);  // bits per pixel
    NDX_Surface back;
    ASSERT_TRUE(back.LoadBitmap(p.string()));
    EXPECT_EQ(back.Pixel(0, 0), Red565);
    EXPECT_EQ(back.Pixel(2, 1), Blue565);
    // A pixel never set stays 0 from Create through saving and loading.
    EXPECT_EQ(back.Pixel(1, 0), 0);
}

// The kit reads and writes bitmaps itself, the same on every platform; the desktop's pictures
// and screenshots are what SDL made of them before.
TEST(BitmapCodec, ReadsEveryGamePictureAsSdlDoes) {
    // Counted so that an empty folder, where the loop checks nothing, fails at the end.
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(test::BuildDir() / "images")) {
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        NDX_Surface ours;
        ASSERT_TRUE(ours.LoadBitmap(entry.path().string()));
        SDL_Surface* loaded = SDL_LoadBMP(entry.path().c_str());
        ASSERT_NE(loaded, nullptr);
        // Brought to the surface's own 16-bit format, so pixels can be compared as plain numbers.
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(theirs, nullptr);
        ASSERT_EQ(ours.Width(), theirs->w);
        ASSERT_EQ(ours.Height(), theirs->h);
        int differing = 0;
        for (int y = 0; y < theirs->h; ++y) {
            // The pitch counts bytes and may exceed twice the width, so the row is found through a
            // char pointer before the cast.
            const auto* row =
                reinterpret_cast<const std::uint16_t*>(static_cast<const char*>(theirs->pixels) + y * theirs->pitch);
            // Adding up the differences gives one failure per picture instead of one per pixel.
            for (int x = 0; x < theirs->w; ++x) differing += ours.Pixel(x, y) != row[x];
        }
        SDL_FreeSurface(theirs);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_GT(pictures, 10);
}

TEST(BitmapCodec, WritesEveryColourAsSdlDoes) {
    // Every RGB565 value once, in a picture wider than high, so that rows and their order show.
    std::vector<std::uint16_t> colours(65536);
    // An odd factor has an inverse modulo 65536, so no value comes twice, while neighbours lie far
    // apart: 0, 40503, then 81006 - 65536 = 15470.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint16_t>(i * 40503u);
    const std::string ours = EncodeBitmap24(colours.data(), 512, 128);

    // The view borrows the memory of colours and does not own it, so the vector must outlive it.
    // The pitch is 512 pixels of two bytes.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(colours.data(), 512, 128, 16, 512 * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_BGR24, 0);
    const fs::path file = fs::temp_directory_path() / ("orvanta-codec-" + std::to_string(::getpid()) + ".bmp");
    ASSERT_EQ(SDL_SaveBMP(rgb, file.c_str()), 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(view);
    std::ifstream in(file, std::ios::binary);
    const std::string theirs((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    EXPECT_EQ(ours.size(), theirs.size());
    // Compared as a bool, so a failure does not print nearly 200,000 bytes of picture.
    EXPECT_TRUE(ours == theirs) << "the bytes differ";
}

// A 4 x 4 source whose pixel value tells where it came from: 100 + 10 * y + x.
NDX_Surface NumberedSource() {
    NDX_Surface s{"source"};
    // Values run from 100 to 133 and never reach 0, the value of an untouched target pixel, so
    // drawn and blank cannot be confused.
    s.Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) s.SetPixel(x, y, static_cast<std::uint16_t>(100 + 10 * y + x));
    return s;
}

TEST(KitBlit, ClipsAtEveryEdgeByTrimmingTheSource) {
    const NDX_Surface source = NumberedSource();
    struct Case {
        int x, y;
        int drawnX, drawnY;
        std::uint16_t value;  // the source pixel that must land at (drawnX, drawnY)
        int blankX, blankY;   // a target pixel the blit must leave alone
    };
    // At x = -2, target column 0 shows source column 2, hence 102, and target column 2 would need
    // source column 4, so it stays blank. At y = -3, row 0 shows source row 3, hence 130.
    const Case cases[] = {
        {-2, 0, 0, 0, 102, 2, 0},                            // left edge: source columns 0-1 cut off
        {-2, 0, 1, 3, 133, 2, 3}, {0, -3, 0, 0, 130, 0, 1},  // top edge
        {6, 6, 6, 6, 100, 5, 5},                             // right and bottom edges
        {6, 6, 7, 7, 111, 5, 7},  {-4, 0, 0, 0, 0, 3, 3},    // wholly outside: nothing drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "blit at " << c.x << "," << c.y);
        NDX_Surface target;
        target.Create(8, 8);
        target.Blit(source, c.x, c.y, {0, 0, 4, 4});
        EXPECT_EQ(target.Pixel(c.drawnX, c.drawnY), c.value);
        EXPECT_EQ(target.Pixel(c.blankX, c.blankY), 0);
    }
}

TEST(KitBlit, SkipsKeyedPixelsOnlyOnceAKeyIsSet) {
    NDX_Surface source = NumberedSource();
    NDX_Surface target;
    target.Create(4, 4);
    target.FillSurface(7);
    target.Blit(source, 0, 0, {0, 0, 4, 4});
    EXPECT_EQ(target.Pixel(1, 1), 111);

    // Refilled before each draw: the 111 left at (1, 1) by the blit before would look like a keyed
    // pixel that was drawn.
    target.FillSurface(7);
    source.SetColorKey(111);
    target.Blit(source, 0, 0, {0, 0, 4, 4});
    EXPECT_EQ(target.Pixel(1, 1), 7);
    EXPECT_EQ(target.Pixel(2, 1), 112);
    target.FillSurface(7);
    target.StretchBlit(source, {0, 0, 4, 4}, {0, 0, 4, 4});
    EXPECT_EQ(target.Pixel(1, 1), 7);
}

TEST(KitStretchBlit, ScalesAndTrimsTheSourceInProportion) {
    const NDX_Surface source = NumberedSource();
    NDX_Surface target;
    target.Create(8, 8);
    // Doubled: each source pixel covers 2 x 2 target pixels.
    target.StretchBlit(source, {0, 0, 4, 4}, {0, 0, 8, 8});
    // Target (3, 1) halves to source (1, 0), hence 101, and (7, 7) to (3, 3), hence 133.
    EXPECT_EQ(target.Pixel(0, 0), 100);
    EXPECT_EQ(target.Pixel(3, 1), 101);
    EXPECT_EQ(target.Pixel(7, 7), 133);

    // Half off the left edge: the visible half shows the right half of the source.
    target.FillSurface(0);
    // The target is eight wide, from -4 to 4, so the scale is still two: column 0 lies four pixels
    // in and shows source column 2. Right is exclusive, so column 4 stays blank.
    target.StretchBlit(source, {0, 0, 4, 4}, {-4, 0, 4, 8});
    EXPECT_EQ(target.Pixel(0, 0), 102);
    EXPECT_EQ(target.Pixel(3, 7), 133);
    EXPECT_EQ(target.Pixel(4, 0), 0);

    // Halved.
    target.FillSurface(0);
    target.StretchBlit(source, {0, 0, 4, 4}, {0, 0, 2, 2});
    EXPECT_EQ(target.Pixel(0, 0), 100);
    // Target (1, 1) takes source pixel (2, 2) as it is; a mean over the 2 x 2 block would not give
    // 122.
    EXPECT_EQ(target.Pixel(1, 1), 122);
    EXPECT_EQ(target.Pixel(2, 2), 0);
}

TEST(KitStretchBlit, DrawsNothingForAnEmptyOrInvertedTarget) {
    const NDX_Surface source = NumberedSource();
    // No width, no height, right edge left of the left one, bottom above the top.
    for (const NDX_Rect target :
         {NDX_Rect{2, 2, 2, 6}, NDX_Rect{2, 2, 6, 2}, NDX_Rect{5, 0, 3, 4}, NDX_Rect{0, 5, 4, 3}}) {
        NDX_Surface t;
        t.Create(8, 8);
        t.StretchBlit(source, {0, 0, 4, 4}, target);
        // The whole surface is searched, since a wrongly handled rectangle could write outside its
        // own corners.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(t.Pixel(x, y), 0) << "target " << target.Left << "," << target.Top;
    }
}

TEST(KitDrawLog, RecordsRectanglesBeforeClipping) {
    const NDX_Surface source = NumberedSource();
    NDX_Surface target;
    target.Create(8, 8);
    std::vector<NDX_DrawRecord> log;
    target.DrawLog = &log;
    // The source part is 3 x 2, so the target is {-3, 5, 0, 7}: wholly left of the surface, and
    // still recorded.
    target.Blit(source, -3, 5, {1, 1, 4, 3});
    target.StretchBlit(source, {0, 0, 4, 4}, {6, 6, 20, 20});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Source, (NDX_Rect{1, 1, 4, 3}));
    EXPECT_EQ(log[0].Target, (NDX_Rect{-3, 5, 0, 7}));
    EXPECT_EQ(log[1].Target, (NDX_Rect{6, 6, 20, 20}));
}

}  // namespace
}  // namespace orvanta
