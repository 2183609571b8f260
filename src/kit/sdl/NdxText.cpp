/*
 * Renders Latin-1 text into 32-bit ARGB pictures with SDL_ttf. Open must find a font before
 * RenderNew can produce pixels; without one, or for empty text, the result keeps its text and
 * colour but has zero size. Close drops the cached pictures along with the font, and Open can be
 * called again afterwards.
 */
#include "kit/NdxText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace orvanta {

namespace {

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// The game's texts are bytes in Latin-1; the font wants UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Two bytes hold the 8 bits: the top two go in the first, the low six in the second.
            // For example 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

struct NDX_TextRenderer::Font {
    TTF_Font* Face = nullptr;
};

NDX_TextRenderer::NDX_TextRenderer() : font_(std::make_unique<Font>()) {}

NDX_TextRenderer::~NDX_TextRenderer() { Close(); }

bool NDX_TextRenderer::Open(int pointSize, const std::string& /*dataFolder*/) {
    // An open font is kept, so a different point size takes effect only after Close.
    if (font_->Face) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    // The paths are tried in order and the first font that opens is used.
    for (const char* path : kFontPaths) {
        font_->Face = TTF_OpenFont(path, pointSize);
        if (font_->Face) return true;
    }
    return false;
}

void NDX_TextRenderer::Close() {
    cache_.clear();
    if (font_->Face) TTF_CloseFont(font_->Face);
    font_->Face = nullptr;
}

NDX_TextRenderer::Rendered NDX_TextRenderer::RenderNew(const std::string& text, std::uint32_t colour) {
    Rendered r{text, colour, 0, 0, {}};
    // The colour holds red in its lowest byte, so 0x0000FF is pure red, unlike the ARGB pixels
    // produced below.
    const SDL_Color c{static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                      static_cast<Uint8>((colour >> 16) & 0xFF), 255};
    if (font_->Face && !text.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_->Face, Latin1ToUtf8(text).c_str(), c)) {
            // The conversion fixes the layout at four bytes a pixel, which the row copy relies on.
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                r.Width = argb->w;
                r.Height = argb->h;
                r.Argb.resize(static_cast<size_t>(r.Width) * static_cast<size_t>(r.Height));
                // Copied row by row, because a surface's pitch may be larger than its width times
                // four, while Argb is packed without gaps.
                for (int y = 0; y < r.Height; ++y)
                    std::memcpy(&r.Argb[static_cast<size_t>(y) * static_cast<size_t>(r.Width)],
                                static_cast<const Uint8*>(argb->pixels) +
                                    static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                                static_cast<size_t>(r.Width) * 4);
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
    }
    return r;
}

}  // namespace orvanta
