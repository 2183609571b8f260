#pragma once
// System-font text, rendered once per text and colour and kept for the next frames.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "kit/NdxSurface.h"

typedef struct _TTF_Font TTF_Font;

namespace orvanta {

class NDX_TextRenderer {
public:
    NDX_TextRenderer() = default;
    NDX_TextRenderer(const NDX_TextRenderer&) = delete;
    NDX_TextRenderer& operator=(const NDX_TextRenderer&) = delete;
    ~NDX_TextRenderer();

    // Opens the first font found; without one, texts are not drawn.
    bool Open(int pointSize);
    void Close();

    // Draws text with its top-left at (x, y) in colour 0x00BBGGRR, background showing through.
    // Returns the size of the drawn text (0 x 0 when nothing could be drawn).
    std::pair<int, int> Draw(NDX_Surface& target, const std::string& text, int x, int y, std::uint32_t colour);

private:
    struct Rendered {
        std::string Text;
        std::uint32_t Colour = 0;
        NDX_BlendImage Image;
    };
    const Rendered& Render(const std::string& text, std::uint32_t colour);

    TTF_Font* font_ = nullptr;
    std::list<Rendered> cache_;  // most recently used first
    static constexpr std::size_t kCacheSize = 64;
};

}  // namespace orvanta
