#include "kit/NdxScreen.h"

namespace orvanta {

void NDX_Screen::DrawTextOnce(const std::string& text, int x, int y, std::uint32_t colour) {
    const auto [w, h] = text_.Draw(BackBuffer, text, x, y, colour);
    BackBuffer.Record("text", {0, 0, w, h}, {x, y, x + w, y + h});
}

void NDX_Screen::DrawText(const std::string& text, int x, int y, std::uint32_t colour) {
    DrawTextOnce(text, x, y, colour);
}

void NDX_Screen::DrawOutlinedText(const std::string& text, int x, int y, std::uint32_t colour, std::uint32_t outline) {
    DrawTextOnce(text, x - 1, y, outline);
    DrawTextOnce(text, x + 1, y, outline);
    DrawTextOnce(text, x, y - 1, outline);
    DrawTextOnce(text, x, y + 1, outline);
    DrawTextOnce(text, x, y, colour);
}

}  // namespace orvanta
