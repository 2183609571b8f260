#pragma once
// The display: the 800 x 600 back buffer every frame is drawn on, system-font text, and
// the flip that shows the frame in the window (or nowhere, when running headless).

#include <cstdint>
#include <memory>
#include <string>

#include "kit/NdxSurface.h"
#include "kit/NdxText.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace orvanta {

class NDX_Window;

class NDX_Screen {
public:
    NDX_Screen();
    NDX_Screen(const NDX_Screen&) = delete;
    NDX_Screen& operator=(const NDX_Screen&) = delete;
    ~NDX_Screen();

    // Opens the display with a black back buffer; without a window the display is headless.
    bool CreateDisplay(NDX_Window* window, int width, int height, int bitsPerPixel);
    void DestroyDisplay();

    // Text in the system font, colour 0x00BBGGRR, top-left at (x, y), background showing through.
    void DrawText(const std::string& text, int x, int y, std::uint32_t colour);
    // The outline colour one pixel left, right, above and below, then the text over it.
    void DrawOutlinedText(const std::string& text, int x, int y, std::uint32_t colour, std::uint32_t outline);

    // Shows the back buffer, scaled the window's way. In a window, waits for the display, and
    // never runs faster than MaxFramesPerSecond so the game keeps its speed on fast displays
    // and without vsync.
    void Flip();

    NDX_Surface BackBuffer{"backbuffer"};
    // The channel masks of the display's pixel format (5-6-5).
    std::uint32_t RedMask = 0xF800, GreenMask = 0x07E0, BlueMask = 0x001F;
    static constexpr int MaxFramesPerSecond = 60;

private:
    void DrawTextOnce(const std::string& text, int x, int y, std::uint32_t colour);

    NDX_TextRenderer text_;
    const NDX_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint64_t lastFlip_ = 0;
};

}  // namespace orvanta
