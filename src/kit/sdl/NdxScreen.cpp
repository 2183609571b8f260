#include "kit/NdxScreen.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "kit/FramePacing.h"
#include "kit/NdxWindow.h"
#include "kit/Viewport.h"
#include "kit/sdl/SdlWindow.h"

namespace orvanta {

namespace {

using Clock = FramePacing::Clock;

// The system's precise sleep to a point of the monotonic clock, which steady_clock reads on
// Linux: no spinning, and no drift from sleeping a rounded time.
void SleepUntil(Clock::time_point at) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
    if (since <= 0) return;
    timespec until{};
    until.tv_sec = static_cast<time_t>(since / 1000000000);
    until.tv_nsec = static_cast<long>(since % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// A GL that the processor draws: the texture's scaled copy then costs more through GL than
// through SDL's own software renderer.
bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (gl.find(software) != std::string::npos) return true;
    return false;
}

SDL_Renderer* CreateRenderer(SDL_Window* window, RendererChoice choice) {
    if (choice != RendererChoice::Software) {
        SDL_Renderer* accelerated =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (accelerated && (choice == RendererChoice::Accelerated || !DrawsInSoftware(accelerated))) return accelerated;
        if (accelerated) SDL_DestroyRenderer(accelerated);
    }
    // Left to itself SDL may show the software renderer's picture through a GL texture, which
    // on a GL the processor draws costs several times the picture's copy to the X server.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

double ReportedRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace

struct NDX_Screen::Output {
    const NDX_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    FramePacing Pacing;
    bool Vsync = false;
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
    renderer = CreateRenderer(window->Native().Window, rendererChoice_);
    if (!renderer) return false;
    SDL_RendererInfo info{};
    output_->Vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    output_->Pacing = FramePacing(ReportedRate(window->Native().Window), output_->Vsync);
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

void NDX_Screen::WaitForFrame() {
    if (!output_ || !output_->Renderer) return;
    SleepUntil(output_->Pacing.WakeAt());
    output_->Pacing.Woke(Clock::now());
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
    FramePacing& pacing = output_->Pacing;
    pacing.Presented(Clock::now());
    // Once the presents are measured, vsync stays on only where it paces or spares tearing.
    if (output_->Vsync && !pacing.KeepsVsync()) output_->Vsync = SDL_RenderSetVSync(renderer, 0) != 0;
}

}  // namespace orvanta
