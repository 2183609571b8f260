/*
 * Draws text onto the back buffer and records each draw there with the rectangle it covers.
 */
#include "kit/NdxScreen.h"

namespace orvanta {

// Picture-free, the text is not even laid out: its draw is recorded without a size.
void NDX_Screen::DrawTextOnce(const std::string& text, int x, int y, std::uint32_t colour) {
    if (BackBuffer.PictureFree) {
        BackBuffer.Record("text", {0, 0, 0, 0}, {x, y, x, y});
        return;
    }
    const auto [w, h] = text_.Draw(BackBuffer, text, x, y, colour);
    BackBuffer.Record("text", {0, 0, w, h}, {x, y, x + w, y + h});
}

void NDX_Screen::DrawText(const std::string& text, int x, int y, std::uint32_t colour) {
    DrawTextOnce(text, x, y, colour);
}

void NDX_Screen::DrawOutlinedText(const std::string& text, int x, int y, std::uint32_t colour, std::uint32_t outline) {
    // The text goes last because the four outline copies, each shifted by one pixel, overlap it
    // and would otherwise paint over it. One call therefore records five draws.
    DrawTextOnce(text, x - 1, y, outline);
    DrawTextOnce(text, x + 1, y, outline);
    DrawTextOnce(text, x, y - 1, outline);
    DrawTextOnce(text, x, y + 1, outline);
    DrawTextOnce(text, x, y, colour);
}

}  // namespace orvanta
