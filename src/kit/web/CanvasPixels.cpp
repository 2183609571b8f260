// The page's presenters pass on only what changed since the picture they last showed. The
// changed rows are found here, four pixels to a compare, and for the 2D canvas widened from
// RGB565 to its R, G, B, A bytes, rather than pixel by pixel in the page's script.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "kit/BitmapFile.h"

namespace {

// Each channel widened as the game's screenshots are (rounding down), in its place among the
// canvas's bytes: red, green, blue, alpha.
struct CanvasColours {
    std::array<std::uint32_t, 32> Red{}, Blue{};
    std::array<std::uint32_t, 64> Green{};
    CanvasColours() {
        for (unsigned v = 0; v < 32; ++v) {
            Red[v] = 0xFF000000u | orvanta::Widen5(v);
            Blue[v] = orvanta::Widen5(v) << 16;
        }
        for (unsigned v = 0; v < 64; ++v) Green[v] = orvanta::Widen6(v) << 8;
    }
    std::uint32_t operator()(std::uint16_t p) const { return Red[p >> 11] | Green[p >> 5 & 63] | Blue[p & 31]; }
};

// Four pixels at a time (the library's memcmp goes byte by byte).
bool RowChanged(const std::uint16_t* row, const std::uint16_t* kept, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t a, b;
        std::memcpy(&a, row + x, sizeof a);
        std::memcpy(&b, kept + x, sizeof b);
        if (a != b) return true;
    }
    for (; x < width; ++x)
        if (row[x] != kept[x]) return true;
    return false;
}

}  // namespace

// The rows of pixels (width x height) that differ from kept, or every row when all is set:
// copied into kept and, when rgba is given, widened into it. Returns first row * 65536 + end
// row, or -1 when nothing changed.
extern "C" EMSCRIPTEN_KEEPALIVE int orvanta_canvas_changes(const std::uint16_t* pixels, std::uint16_t* kept,
                                                           std::uint32_t* rgba, int width, int height, int all) {
    int first = all ? 0 : -1, end = all ? height : 0;
    for (int y = 0; y < height && first < 0; ++y)
        if (RowChanged(pixels + y * width, kept + y * width, width)) first = y;
    if (first < 0) return -1;
    for (int y = height; y > first + 1 && !all; --y)
        if (RowChanged(pixels + (y - 1) * width, kept + (y - 1) * width, width)) {
            end = y;
            break;
        }
    if (end <= first) end = first + 1;
    const std::size_t from = static_cast<std::size_t>(first) * width,
                      count = static_cast<std::size_t>(end - first) * width;
    std::memcpy(kept + from, pixels + from, count * sizeof *pixels);
    if (rgba) {
        static const CanvasColours colours;
        for (std::size_t i = from; i < from + count; ++i) rgba[i] = colours(pixels[i]);
    }
    return first * 65536 + end;
}
