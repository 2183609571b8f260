#pragma once
// Pictures read from BMP files as 8-bit RGB, and their colours as a 16-bit (5-6-5) display
// holds them.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::test {

struct Rgb8 {
    std::uint8_t r, g, b;
    bool operator==(const Rgb8&) const = default;
};

inline std::uint16_t To565(Rgb8 c) { return std::uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb8> pixels;
    Rgb8 At(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    // The pixels of a rectangle, row by row.
    std::vector<Rgb8> Cut(int x0, int y0, int w, int h) const {
        std::vector<Rgb8> out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) out.push_back(At(x, y));
        return out;
    }
};

// The picture in a BMP file; none (width 0) if it cannot be read.
inline Picture LoadPicture(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) picture.pixels.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
    }
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace orvanta::test
