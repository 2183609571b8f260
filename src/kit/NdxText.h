#pragma once
// System-font text, rendered once per text and colour and kept for the next frames.
//
// A back end supplies: the struct Font, the constructor and destructor, Open, Close and
// RenderNew (kit/sdl draws with SDL_ttf; kit/baked, for web and null, reads texts drawn ahead);
// docs/backend.md says what each must do.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/NdxSurface.h"

namespace orvanta {

class NDX_TextRenderer {
public:
    NDX_TextRenderer();
    NDX_TextRenderer(const NDX_TextRenderer&) = delete;
    NDX_TextRenderer& operator=(const NDX_TextRenderer&) = delete;
    ~NDX_TextRenderer();

    // Opens the first font found (or the texts drawn ahead of time, in dataFolder); without
    // one, texts are not drawn.
    bool Open(int pointSize, const std::string& dataFolder = "");
    void Close();

    // Draws text with its top-left at (x, y) in colour 0x00BBGGRR, background showing through.
    // Returns the size of the drawn text (0 x 0 when nothing could be drawn).
    std::pair<int, int> Draw(NDX_Surface& target, const std::string& text, int x, int y, std::uint32_t colour);

    // A text as the font draws it: 32-bit ARGB pixels, the colour with the font's coverage.
    struct Rendered {
        std::string Text;
        std::uint32_t Colour = 0;
        int Width = 0, Height = 0;
        std::vector<std::uint32_t> Argb;
    };
    const Rendered& Render(const std::string& text, std::uint32_t colour);

private:
    // A text as drawn, and the same prepared for blending every frame it is shown.
    struct Cached {
        Rendered Text;
        NDX_BlendImage Image;
    };
    const Cached& Find(const std::string& text, std::uint32_t colour);

    // Draws a text the cache does not hold, with the back end's font.
    Rendered RenderNew(const std::string& text, std::uint32_t colour);

    struct Font;
    std::unique_ptr<Font> font_;
    std::list<Cached> cache_;  // most recently used first
    static constexpr std::size_t kCacheSize = 64;
};

}  // namespace orvanta
