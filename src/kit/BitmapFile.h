#pragma once
// Windows bitmap files in and out of the display's 16-bit format (RGB565), in memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct DecodedBitmap {
    int Width = 0, Height = 0;
    std::vector<std::uint16_t> Pixels;  // RGB565, top row first
};

// Reads a bitmap of 8 bits per pixel (plain or RLE8) or 24 bits per pixel. Colours lose their
// low bits. False for any other kind, and for a file that is cut short or out of its bounds.
// A header that claims more than the file holds, or more than MaxPictureSide a side, is
// refused before anything is allocated for it, and refusal (when given) says why.
bool DecodeBitmap(std::string_view file, DecodedBitmap& out, std::string* refusal = nullptr);

// A channel of 5 or 6 bits widened to 8, in proportion and rounded down (as the desktop's
// screenshots always were).
constexpr unsigned Widen5(unsigned v) { return v * 255 / 31; }
constexpr unsigned Widen6(unsigned v) { return v * 255 / 63; }

// A 24-bit bitmap of an RGB565 picture, each channel widened.
std::string EncodeBitmap24(const std::uint16_t* pixels, int width, int height);

}  // namespace orvanta
