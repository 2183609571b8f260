#include "kit/NdxScreen.h"

#include <SDL.h>

#include "kit/NdxWindow.h"
#include "kit/Viewport.h"
#include "kit/sdl/SdlWindow.h"

namespace orvanta {

struct NDX_Screen::Output {
    const NDX_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    std::uint64_t LastFlip = 0;
};

NDX_Screen::NDX_Screen() = default;

NDX_Screen::~NDX_Screen() { DestroyDisplay(); }

bool NDX_Screen::CreateDisplay(NDX_Window* window, int width, int height, int /*bitsPerPixel*/,
                               const std::string& dataFolder) {
    BackBuffer.Create(width, height);
    text_.Open(TextPointSize, dataFolder);
    if (!window || !window->Native().Window) return true;
    output_ = std::make_unique<Output>();
    output_->Window = window;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer*& renderer = output_->Renderer;
    renderer = SDL_CreateRenderer(window->Native().Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window->Native().Window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    output_->Texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return output_->Texture != nullptr;
}

void NDX_Screen::DestroyDisplay() {
    if (output_) {
        if (output_->Texture) SDL_DestroyTexture(output_->Texture);
        if (output_->Renderer) SDL_DestroyRenderer(output_->Renderer);
        output_.reset();
    }
    text_.Close();
}

// A picture-free frame has nothing to show, and runs unpaced (a watch player seeking).
void NDX_Screen::Flip() {
    if (!output_ || !output_->Renderer || !output_->Texture || BackBuffer.PictureFree) return;
    SDL_Renderer* renderer = output_->Renderer;
    SDL_UpdateTexture(output_->Texture, nullptr, BackBuffer.Pixels(), BackBuffer.Width() * 2);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const Viewport v = output_->Window->PictureViewport(outputWidth, outputHeight);
    const SDL_Rect target{v.X, v.Y, v.Width, v.Height};
    const bool smooth = output_->Window->GetScaling() == Scaling::Smooth;
    SDL_SetTextureScaleMode(output_->Texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, output_->Texture, nullptr, &target);
    SDL_RenderPresent(renderer);

    std::uint64_t& lastFlip = output_->LastFlip;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / MaxFramesPerSecond;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastFlip != 0 && now - lastFlip < frame) {
        const std::uint64_t wait = frame - (now - lastFlip);
        if (wait * 1000 / frequency > 1) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency - 1));
        while (SDL_GetPerformanceCounter() - lastFlip < frame) {
        }
        now = SDL_GetPerformanceCounter();
    }
    // A long stall (the window was dragged, the machine was busy) does not make later frames hurry.
    lastFlip = (lastFlip != 0 && now - lastFlip < 2 * frame) ? lastFlip + frame : now;
}

}  // namespace orvanta
