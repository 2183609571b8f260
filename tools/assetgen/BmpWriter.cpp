/*
 * Turns a canvas into the bytes of a 24-bit bitmap and saves them. WriteBmp has EncodeBmp build
 * the whole file in memory. PixelBytes decides each pixel there, filling transparent ones and
 * moving opaque ones off the key. Put16 and Put32 append numbers low byte first, as the format
 * requires.
 */
#include "BmpWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

struct Bytes {
    std::uint8_t r, g, b;
};

// Clamping comes before the cast, which would otherwise wrap 256 to 0.
std::uint8_t Channel(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// The ranges hold the colours that share the key's value in 5-6-5 bits: green loses its low two
// bits, so 128 to 131 all become 32.
bool LooksLikeKey(Bytes c, ColourKey key) {
    switch (key) {
        case ColourKey::Black: return c.r < 8 && c.g < 4 && c.b < 8;
        case ColourKey::Grey: return c.r >= 128 && c.r < 136 && c.g >= 128 && c.g < 132 && c.b >= 128 && c.b < 136;
        case ColourKey::None: return false;
    }
    return false;
}

Bytes PixelBytes(const Pixel& p, ColourKey key) {
    if (p.alpha < 0.5) {
        if (key == ColourKey::Grey) return {128, 128, 128};
        return {0, 0, 0};
    }
    Bytes c{Channel(p.color.r), Channel(p.color.g), Channel(p.color.b)};
    // The replacement lands in another 5-6-5 step: green 134 gives 33, where the grey key gives
    // 32.
    if (LooksLikeKey(c, key)) {
        if (key == ColourKey::Black)
            c = {10, 8, 12};
        else
            c.g = 134;
    }
    return c;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, ColourKey key) {
    const std::uint32_t w = std::uint32_t(canvas.Width()), h = std::uint32_t(canvas.Height());
    // Rows are padded to a multiple of four bytes: at width 5, 15 bytes become 16.
    const std::uint32_t stride = (w * 3 + 3) & ~3u;
    const std::uint32_t headerSize = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(headerSize + stride * h);
    out.push_back('B');
    out.push_back('M');
    Put32(out, headerSize + stride * h);
    Put32(out, 0);
    Put32(out, headerSize);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, stride * h);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // With a positive height in the header, the bottom row comes first.
    for (int y = int(h) - 1; y >= 0; --y) {
        for (int x = 0; x < int(w); ++x) {
            const Bytes c = PixelBytes(canvas.At(x, y), key);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (std::uint32_t pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

void WriteBmp(const std::filesystem::path& path, const Canvas& canvas, ColourKey key) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(canvas, key);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assetgen
