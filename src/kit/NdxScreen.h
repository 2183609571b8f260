#pragma once
// The display: the 800 x 600 back buffer every frame is drawn on, system-font text, and
// the flip that shows the frame in the window (or nowhere, when running headless).
//
// A back end supplies: the struct Output, the constructor and destructor, CreateDisplay,
// DestroyDisplay, WaitForFrame and Flip (docs/backend.md says what each must do). The kit draws the texts
// onto the back buffer itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/NdxSurface.h"
#include "kit/NdxText.h"

namespace orvanta {

class NDX_Window;

// How a window's picture is drawn: by the graphics card, by the processor (cheaper where no
// graphics card draws and a software GL would do the card's work), or the cheaper one found.
enum class RendererChoice { Auto, Accelerated, Software };

class NDX_Screen {
public:
    NDX_Screen();
    NDX_Screen(const NDX_Screen&) = delete;
    NDX_Screen& operator=(const NDX_Screen&) = delete;
    ~NDX_Screen();

    // Opens the display with a black back buffer; without a window the display is headless.
    // A back end without a font renderer reads its texts drawn ahead of time from dataFolder.
    bool CreateDisplay(NDX_Window* window, int width, int height, int bitsPerPixel, const std::string& dataFolder = "");
    // Asked before CreateDisplay.
    void ChooseRenderer(RendererChoice choice) { rendererChoice_ = choice; }
    void DestroyDisplay();

    // Text in the system font, colour 0x00BBGGRR, top-left at (x, y), background showing through.
    void DrawText(const std::string& text, int x, int y, std::uint32_t colour);
    // The outline colour one pixel left, right, above and below, then the text over it.
    void DrawOutlinedText(const std::string& text, int x, int y, std::uint32_t colour, std::uint32_t outline);

    // In a window, waits until the next frame is due (never more than MaxFramesPerSecond, so
    // the game keeps its speed on any display), so that the events taken after it and the frame
    // drawn from them are shown at once. Returns at once headless, or where the platform paces.
    void WaitForFrame();
    // Shows the back buffer, scaled the window's way, at once (a trusted vsync waits for the
    // display here).
    void Flip();

    // How to describe the frame last shown, in the words of the state file, for a host that
    // watches the game from outside (the web page's test tools). Asked only when one looks.
    void SetFrameDescription(std::function<std::string()> describe) { describe_ = std::move(describe); }
    std::string DescribeFrame() const { return describe_ ? describe_() : std::string(); }

    NDX_Surface BackBuffer{"backbuffer"};
    // The channel masks of the display's pixel format (5-6-5).
    std::uint32_t RedMask = 0xF800, GreenMask = 0x07E0, BlueMask = 0x001F;
    static constexpr int MaxFramesPerSecond = 60;
    // The system font's size.
    static constexpr int TextPointSize = 15;

private:
    void DrawTextOnce(const std::string& text, int x, int y, std::uint32_t colour);

    NDX_TextRenderer text_;
    RendererChoice rendererChoice_ = RendererChoice::Auto;
    // Where the back end shows the frames; none when headless.
    struct Output;
    std::unique_ptr<Output> output_;
    std::function<std::string()> describe_;
};

}  // namespace orvanta
