// The system-font texts drawn ahead of time by the desktop's renderer (tools/textbake), for
// back ends without a font renderer of their own: the browser, and the null back end.

#include "kit/NdxText.h"

#include "kit/BakedTexts.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"

namespace orvanta {

// The browser has no renderer of the desktop's font: every text the game draws was drawn
// ahead of time by the desktop's renderer, in each of its colours.
struct NDX_TextRenderer::Font {
    bool Open = false;
    std::vector<Rendered> Texts;
};

NDX_TextRenderer::NDX_TextRenderer() : font_(std::make_unique<Font>()) {}

NDX_TextRenderer::~NDX_TextRenderer() { Close(); }

bool NDX_TextRenderer::Open(int pointSize, const std::string& dataFolder) {
    if (font_->Open) return true;
    const auto file = ReadFileBytes(InFolder(dataFolder, BakedTextsFile), MaxBakedTextsFileBytes);
    int bakedSize = 0;
    if (!file || !DecodeBakedTexts(*file, bakedSize, font_->Texts) || bakedSize != pointSize) {
        font_->Texts.clear();
        return false;
    }
    font_->Open = true;
    return true;
}

void NDX_TextRenderer::Close() {
    cache_.clear();
    font_->Texts.clear();
    font_->Open = false;
}

NDX_TextRenderer::Rendered NDX_TextRenderer::RenderNew(const std::string& text, std::uint32_t colour) {
    for (const Rendered& baked : font_->Texts)
        if (baked.Text == text && baked.Colour == colour) return baked;
    return {text, colour, 0, 0, {}};
}

}  // namespace orvanta
