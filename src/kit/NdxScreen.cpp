#include "kit/NdxScreen.h"

#include <SDL.h>

#include "kit/NdxWindow.h"
#include "kit/Viewport.h"

namespace orvanta {

namespace {
constexpr int kTextPointSize = 15;
}

NDX_Screen::NDX_Screen() = default;

NDX_Screen::~NDX_Screen() { DestroyDisplay(); }

bool NDX_Screen::CreateDisplay(NDX_Window* window, int width, int height, int /*bitsPerPixel*/) {
    BackBuffer.Create(width, height);
    text_.Open(kTextPointSize);
    if (!window || !window->Handle()) return true;
    window_ = window;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window->Handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window->Handle(), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return texture_ != nullptr;
}

void NDX_Screen::DestroyDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    text_.Close();
}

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

void NDX_Screen::Flip() {
    if (!renderer_ || !texture_) return;
    SDL_UpdateTexture(texture_, nullptr, BackBuffer.Pixels(), BackBuffer.Width() * 2);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const Viewport v = window_->PictureViewport(outputWidth, outputHeight);
    const SDL_Rect target{v.X, v.Y, v.Width, v.Height};
    const bool smooth = window_->GetScaling() == Scaling::Smooth;
    SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);

    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / MaxFramesPerSecond;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastFlip_ != 0 && now - lastFlip_ < frame) {
        const std::uint64_t wait = frame - (now - lastFlip_);
        if (wait * 1000 / frequency > 1) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency - 1));
        while (SDL_GetPerformanceCounter() - lastFlip_ < frame) {
        }
        now = SDL_GetPerformanceCounter();
    }
    // A long stall (the window was dragged, the machine was busy) does not make later frames hurry.
    lastFlip_ = (lastFlip_ != 0 && now - lastFlip_ < 2 * frame) ? lastFlip_ + frame : now;
}

}  // namespace orvanta
