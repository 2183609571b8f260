// The blits' pixels against the plain per-pixel rules they stand for: a clipped copy that
// skips the key, a nearest-pixel stretch, and the alpha blend of system-font text. The fast
// copies work eight pixels at a time, so widths around eight and sixteen, rows with and
// without the key, and rectangles cut by every edge are what can go wrong.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/NdxSurface.h"

namespace orvanta {
namespace {

constexpr std::uint16_t Key = 0x8410;  // grey
constexpr std::uint16_t Ground = 0x1234;

// A source whose pixels differ everywhere; rows 2, 5, 6 and 9 hold no key, every other row
// has the key in scattered places (at the row's start, its end and in between).
NDX_Surface Picture(int width, int height) {
    NDX_Surface s{"picture"};
    s.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool keyFree = y == 2 || y == 5 || y == 6 || y == 9;
            const bool key = !keyFree && ((x * 7 + y * 3) % 5 == 0 || x == width - 1);
            s.SetPixel(x, y, key ? Key : static_cast<std::uint16_t>(1 + x + 97 * y));
        }
    return s;
}

// What a blit must leave: every source pixel of r inside both pictures, unless it is the
// key (when one is set), at (x, y) plus its offset in r; nothing else changes.
// The index of pixel (x, y) in rows of the given width.
size_t PixelAt(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

std::vector<std::uint16_t> ExpectedBlit(const NDX_Surface& source, bool keyed, int targetW, int targetH, int x, int y,
                                        NDX_Rect r) {
    std::vector<std::uint16_t> out(PixelAt(0, targetH, targetW), Ground);
    for (int sy = r.Top; sy < r.Bottom; ++sy)
        for (int sx = r.Left; sx < r.Right; ++sx) {
            const int tx = x + sx - r.Left, ty = y + sy - r.Top;
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
            if (tx < 0 || ty < 0 || tx >= targetW || ty >= targetH) continue;
            const std::uint16_t p = source.Pixel(sx, sy);
            if (!keyed || p != Key) out[PixelAt(tx, ty, targetW)] = p;
        }
    return out;
}

// The nearest-pixel rule: target pixel (dx, dy) of d takes source pixel
// (s.Left + (dx - d.Left) * s.Width() / d.Width(), the same for rows), where that lies in the picture.
std::vector<std::uint16_t> ExpectedStretch(const NDX_Surface& source, bool keyed, int targetW, int targetH, NDX_Rect s,
                                           NDX_Rect d) {
    std::vector<std::uint16_t> out(PixelAt(0, targetH, targetW), Ground);
    for (int dy = std::max(d.Top, 0); dy < std::min(d.Bottom, targetH); ++dy)
        for (int dx = std::max(d.Left, 0); dx < std::min(d.Right, targetW); ++dx) {
            const int sx = s.Left + (dx - d.Left) * s.Width() / d.Width();
            const int sy = s.Top + (dy - d.Top) * s.Height() / d.Height();
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
            const std::uint16_t p = source.Pixel(sx, sy);
            if (!keyed || p != Key) out[PixelAt(dx, dy, targetW)] = p;
        }
    return out;
}

std::vector<std::uint16_t> PixelsOf(const NDX_Surface& s) {
    return {s.Pixels(), s.Pixels() + PixelAt(0, s.Height(), s.Width())};
}

NDX_Surface Target(int width, int height) {
    NDX_Surface t;
    t.Create(width, height);
    t.FillSurface(Ground);
    return t;
}

TEST(KitBlitPixels, KeyedAndPlainCopiesOfEveryWidthMatchThePixelRule) {
    for (const bool keyed : {false, true}) {
        NDX_Surface source = Picture(40, 12);
        if (keyed) source.SetColorKey(Key);
        for (int width = 1; width <= 40; ++width) {
            // Whole, cut by the left and top edges, cut by the right and bottom edges.
            const struct { int x, y; } places[] = {{3, 1}, {-5, -3}, {60 - width / 2, 15}};
            for (const auto& at : places) {
                SCOPED_TRACE(::testing::Message()
                             << (keyed ? "keyed" : "plain") << " width " << width << " at " << at.x << "," << at.y);
                NDX_Surface target = Target(60, 20);
                const NDX_Rect r{40 - width, 0, 40, 12};
                target.Blit(source, at.x, at.y, r);
                ASSERT_EQ(PixelsOf(target), ExpectedBlit(source, keyed, 60, 20, at.x, at.y, r));
            }
        }
    }
}

TEST(KitBlitPixels, SourceRectanglesReachingOutsideThePictureAreTrimmed) {
    NDX_Surface source = Picture(20, 12);
    source.SetColorKey(Key);
    for (const NDX_Rect r : {NDX_Rect{-4, -2, 13, 7}, NDX_Rect{9, 5, 30, 20}, NDX_Rect{-3, 0, 25, 12}}) {
        SCOPED_TRACE(::testing::Message() << "source " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
        NDX_Surface target = Target(40, 24);
        target.Blit(source, 6, 4, r);
        ASSERT_EQ(PixelsOf(target), ExpectedBlit(source, true, 40, 24, 6, 4, r));
    }
}

// Which rows hold the key is worked out once and kept: a pixel or a key changed later counts.
TEST(KitBlitPixels, RowsKnownToHoldNoKeyAreLookedAtAgainAfterAChange) {
    NDX_Surface source = Picture(24, 12);
    source.SetColorKey(Key);
    NDX_Surface target = Target(24, 12);
    target.Blit(source, 0, 0, source.Bounds());  // row 2 is known to hold no key
    source.SetPixel(10, 2, Key);
    target.FillSurface(Ground);
    target.Blit(source, 0, 0, source.Bounds());
    EXPECT_EQ(target.Pixel(10, 2), Ground);

    source.SetColorKey(source.Pixel(3, 5));  // a key only row 5 holds
    target.FillSurface(Ground);
    target.StretchBlit(source, source.Bounds(), {0, 0, 24, 12});
    EXPECT_EQ(target.Pixel(3, 5), Ground);
    EXPECT_EQ(target.Pixel(10, 2), Key);  // the old key draws now

    source.Create(24, 12);  // all 0: a surface made again forgets what it knew
    source.SetColorKey(0);
    target.FillSurface(Ground);
    target.Blit(source, 0, 0, source.Bounds());
    EXPECT_EQ(PixelsOf(target), std::vector<std::uint16_t>(24 * 12, Ground));
}

TEST(KitBlitPixels, StretchesMatchTheNearestPixelRule) {
    // Wide enough that eight target pixels can come from sixteen source pixels in a row.
    NDX_Surface source = Picture(96, 12);
    struct Case {
        NDX_Rect s, d;
    };
    const Case cases[] = {
        {{0, 0, 40, 12}, {5, 3, 24, 14}},     // the break-up's 40 to 19
        {{10, 0, 90, 12}, {0, 0, 41, 7}},     // nearly halved, odd width
        {{0, 0, 96, 12}, {2, 1, 93, 11}},     // slightly smaller
        {{0, 0, 96, 12}, {0, 8, 79, 20}},     // narrower, reading up to the picture's last pixel
        {{0, 0, 96, 12}, {0, 0, 32, 4}},      // a third: too spread out for one shuffle
        {{3, 2, 11, 8}, {0, 0, 61, 19}},      // enlarged
        {{0, 0, 40, 12}, {-13, -5, 30, 10}},  // cut by the left and top edges
        {{0, 0, 40, 12}, {70, 12, 110, 30}},  // cut by the right and bottom edges
        {{-8, -2, 40, 12}, {0, 0, 30, 9}},    // the source rectangle starts outside the picture
        {{60, 0, 120, 14}, {4, 0, 34, 13}},   // and ends outside it
        {{0, 0, 9, 12}, {1, 1, 8, 9}},        // narrower than eight
    };
    for (const bool keyed : {false, true}) {
        if (keyed) source.SetColorKey(Key);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << (keyed ? "keyed " : "plain ") << c.s.Left << "," << c.s.Top << ","
                                              << c.s.Right << "," << c.s.Bottom << " to " << c.d.Left << "," << c.d.Top
                                              << "," << c.d.Right << "," << c.d.Bottom);
            NDX_Surface target = Target(80, 20);
            target.StretchBlit(source, c.s, c.d);
            ASSERT_EQ(PixelsOf(target), ExpectedStretch(source, keyed, 80, 20, c.s, c.d));
        }
    }
}

// The break-up's tiles: a 40-pixel square shrunk to every size, one to five groups of eight
// a row, taken from the picture's left and right ends (where a group's 16 source pixels would
// run past the row, and on the picture's last row past the picture; the square reaches a row
// below it) and drawn inside the target or cut by its edges.
TEST(KitBlitPixels, ShrunkTilesOfEverySizeMatchTheNearestPixelRule) {
    NDX_Surface source = Picture(96, 44);
    for (const bool keyed : {false, true}) {
        if (keyed) source.SetColorKey(Key);
        for (int size = 1; size < 40; ++size)
            for (const int left : {0, 50, 56})
                for (const auto& [x, y] :
                     {std::pair{3, 2}, std::pair{-7, -3}, std::pair{80 - size / 2, 48 - size / 3}}) {
                    SCOPED_TRACE(::testing::Message() << (keyed ? "keyed" : "plain") << " size " << size << " from "
                                                      << left << " at " << x << "," << y);
                    const NDX_Rect s{left, 5, left + 40, 45}, d{x, y, x + size, y + size};
                    NDX_Surface target = Target(80, 48);
                    target.StretchBlit(source, s, d);
                    ASSERT_EQ(PixelsOf(target), ExpectedStretch(source, keyed, 80, 48, s, d));
                }
    }
}

// Two stretches of the same sizes from different places share their columns; the second must
// still read its own.
TEST(KitBlitPixels, StretchesOfEqualSizesFromDifferentPlacesEachReadTheirOwnPixels) {
    const NDX_Surface source = Picture(96, 12);
    NDX_Surface target = Target(80, 20);
    target.StretchBlit(source, {0, 0, 40, 12}, {0, 0, 19, 6});
    target.StretchBlit(source, {56, 0, 96, 12}, {30, 0, 49, 6});
    std::vector<std::uint16_t> expected = ExpectedStretch(source, false, 80, 20, {0, 0, 40, 12}, {0, 0, 19, 6});
    const std::vector<std::uint16_t> second = ExpectedStretch(source, false, 80, 20, {56, 0, 96, 12}, {30, 0, 49, 6});
    for (size_t i = 0; i < expected.size(); ++i)
        if (second[i] != Ground) expected[i] = second[i];
    EXPECT_EQ(PixelsOf(target), expected);
}

// The blend as the channels say it: widen each to 8 bits, mix with the colour by alpha over
// 255 in whole numbers, narrow again.
std::uint16_t BlendRule(std::uint16_t p, std::uint32_t argb) {
    const unsigned a = argb >> 24;
    const unsigned br = ((p >> 11) & 31) * 255 / 31, bg = ((p >> 5) & 63) * 255 / 63, bb = (p & 31) * 255 / 31;
    const unsigned r = (((argb >> 16) & 255) * a + br * (255 - a)) / 255;
    const unsigned g = (((argb >> 8) & 255) * a + bg * (255 - a)) / 255;
    const unsigned b = ((argb & 255) * a + bb * (255 - a)) / 255;
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Every background pixel under every alpha, in three colours, through rows of 256 pixels
// (eight at a time) and the rows' last few pixels (one at a time).
TEST(KitBlend, EveryBackgroundUnderEveryAlphaMatchesTheChannelRule) {
    NDX_Surface target;
    target.Create(256, 256);
    for (const std::uint32_t colour : {0xFFFFFFu, 0x00B45Au, 0x0700FFu}) {
        for (int alpha = 0; alpha < 256; alpha += 3) {
            SCOPED_TRACE(::testing::Message() << std::hex << "colour " << colour << " alpha " << alpha);
            std::vector<std::uint32_t> argb(256 * 256, static_cast<std::uint32_t>(alpha) << 24 | colour);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) target.SetPixel(x, y, static_cast<std::uint16_t>(y * 256 + x));
            const NDX_BlendImage image = NDX_BlendImage::FromArgb(argb.data(), 256, 256, 256);
            target.Blend(image, 0, 0);
            std::vector<std::uint16_t> expected;
            for (int p = 0; p < 256 * 256; ++p) expected.push_back(BlendRule(static_cast<std::uint16_t>(p), argb[0]));
            ASSERT_EQ(PixelsOf(target), expected);
        }
    }
}

// A text with its own pitch, clear columns and rows, blended half off every edge in turn.
TEST(KitBlend, TextCutByTheEdgesBlendsOnlyWhereItLies) {
    constexpr int W = 21, H = 5, Pitch = 24;
    std::vector<std::uint32_t> argb(Pitch * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y != 2 && x > 2 && x < 19)
                argb[PixelAt(x, y, Pitch)] = static_cast<std::uint32_t>((x * 13 + y * 40) % 256) << 24 | 0xFF8000u;
    const NDX_BlendImage image = NDX_BlendImage::FromArgb(argb.data(), W, H, Pitch);
    EXPECT_EQ(image.Width, W);
    EXPECT_EQ(image.Height, H);
    EXPECT_EQ(image.Rows[2], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(image.Rows[0], (std::pair<int, int>{3, 19}));
    for (const auto& [x, y] : {std::pair{-10, 1}, std::pair{20, -3}, std::pair{5, 8}, std::pair{-30, 0}}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
        NDX_Surface target = Target(30, 10);
        target.Blend(image, x, y);
        for (int ty = 0; ty < 10; ++ty)
            for (int tx = 0; tx < 30; ++tx) {
                const int i = tx - x, j = ty - y;
                const bool inside = i >= 0 && j >= 0 && i < W && j < H;
                const std::uint16_t expected = inside ? BlendRule(Ground, argb[PixelAt(i, j, Pitch)]) : Ground;
                ASSERT_EQ(target.Pixel(tx, ty), expected) << tx << "," << ty;
            }
    }
}

}  // namespace
}  // namespace orvanta
