#include "kit/NdxText.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

NDX_TextRenderer::~NDX_TextRenderer() { Close(); }

bool NDX_TextRenderer::Open(int pointSize) {
    if (font_) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    for (const char* path : kFontPaths) {
        font_ = TTF_OpenFont(path, pointSize);
        if (font_) return true;
    }
    return false;
}

void NDX_TextRenderer::Close() {
    cache_.clear();
    if (font_) TTF_CloseFont(font_);
    font_ = nullptr;
}

const NDX_TextRenderer::Rendered& NDX_TextRenderer::Render(const std::string& text, std::uint32_t colour) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->Text == text && it->Colour == colour) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front();
        }
    }
    Rendered r{text, colour, {}};
    const SDL_Color c{static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                      static_cast<Uint8>((colour >> 16) & 0xFF), 255};
    if (font_ && !text.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, Latin1ToUtf8(text).c_str(), c)) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                // A 32-bit surface's pitch is a whole number of pixels.
                r.Image = NDX_BlendImage::FromArgb(static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h,
                                                   argb->pitch / 4);
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
    }
    cache_.push_front(std::move(r));
    if (cache_.size() > kCacheSize) cache_.pop_back();
    return cache_.front();
}

std::pair<int, int> NDX_TextRenderer::Draw(NDX_Surface& target, const std::string& text, int x, int y,
                                           std::uint32_t colour) {
    const NDX_BlendImage& image = Render(text, colour).Image;
    target.Blend(image, x, y);
    return {image.Width, image.Height};
}

}  // namespace orvanta
