#include "kit/NdxText.h"

namespace orvanta {

const NDX_TextRenderer::Rendered& NDX_TextRenderer::Render(const std::string& text, std::uint32_t colour) {
    return Find(text, colour).Text;
}

const NDX_TextRenderer::Cached& NDX_TextRenderer::Find(const std::string& text, std::uint32_t colour) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->Text.Text == text && it->Text.Colour == colour) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front();
        }
    }
    Cached added{RenderNew(text, colour), {}};
    const Rendered& r = added.Text;
    added.Image = NDX_BlendImage::FromArgb(r.Argb.data(), r.Width, r.Height, r.Width);
    cache_.push_front(std::move(added));
    if (cache_.size() > kCacheSize) cache_.pop_back();
    return cache_.front();
}

std::pair<int, int> NDX_TextRenderer::Draw(NDX_Surface& target, const std::string& text, int x, int y,
                                           std::uint32_t colour) {
    const NDX_BlendImage& image = Find(text, colour).Image;
    target.Blend(image, x, y);
    return {image.Width, image.Height};
}

}  // namespace orvanta
