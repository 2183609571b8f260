/*
 * Keeps rendered texts in a list ordered by last use: a hit moves to the front, a miss is rendered
 * into the front, and past 64 entries the last is dropped.
 */
#include "kit/NdxText.h"

#include "kit/NdxSurface.h"

namespace orvanta {

const NDX_TextRenderer::Rendered& NDX_TextRenderer::Render(const std::string& text, std::uint32_t colour) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->Text == text && it->Colour == colour) {
            // Relinks the node in place, so its pixels are not copied.
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front();
        }
    }
    cache_.push_front(RenderNew(text, colour));
    if (cache_.size() > kCacheSize) cache_.pop_back();
    return cache_.front();
}

std::pair<int, int> NDX_TextRenderer::Draw(NDX_Surface& target, const std::string& text, int x, int y,
                                           std::uint32_t colour) {
    const Rendered& r = Render(text, colour);
    if (r.Width > 0) target.BlendArgb(r.Argb.data(), r.Width, r.Height, r.Width, x, y);
    return {r.Width, r.Height};
}

}  // namespace orvanta
