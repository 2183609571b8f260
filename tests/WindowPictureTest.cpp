// What the desktop back end puts in its window: with SDL's software renderer at one to one the
// picture is widened into the window's surface by the kit itself, and must come out exactly as
// SDL's own conversion of the game's pixels would.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/NdxScreen.h"
#include "kit/NdxWindow.h"
#include "kit/sdl/SdlWindow.h"

namespace orvanta::test {
namespace {

constexpr int PictureWidth = NDX_Window::PictureWidth, PictureHeight = NDX_Window::PictureHeight;

TEST(WindowPicture, EverySixteenBitColourIsShownAsSdlConvertsIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    NDX_Window window;
    ASSERT_TRUE(window.Create("Orvanta", true));
    NDX_Screen display;
    display.ChooseRenderer(RendererChoice::Software);
    ASSERT_TRUE(display.CreateDisplay(&window, PictureWidth, PictureHeight, 16, ""));
    // Every value of a pixel, seven times over.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            display.BackBuffer.SetPixel(
                x, y, static_cast<std::uint16_t>(static_cast<unsigned>(y * PictureWidth + x) * 40503u));
    display.Flip();

    SDL_Surface* shown = SDL_GetWindowSurface(window.Native().Window);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, PictureWidth);
    ASSERT_EQ(shown->h, PictureHeight);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(PictureWidth) * PictureHeight);
    ASSERT_EQ(SDL_ConvertPixels(PictureWidth, PictureHeight, SDL_PIXELFORMAT_RGB565, display.BackBuffer.Pixels(),
                                PictureWidth * 2, shown->format->format, expected.data(), PictureWidth * 4),
              0);
    int wrong = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(shown->pixels) + y * shown->pitch);
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint32_t want = expected[static_cast<std::size_t>(y * PictureWidth + x)];
            if (row[x] != want && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of " << std::hex << display.BackBuffer.Pixel(x, y)
                              << " shown as " << row[x] << ", SDL makes " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
    display.DestroyDisplay();
}

}  // namespace
}  // namespace orvanta::test
