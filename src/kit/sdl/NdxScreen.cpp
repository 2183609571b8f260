#include "kit/NdxScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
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

// Each channel of RGB565 as SDL's own conversion widens it to a 32-bit format, read from SDL
// itself, so that a picture widened here is the one SDL's renderer would have shown.
struct Widening {
    std::uint32_t Format = 0;
    std::uint32_t Red[32] = {}, Green[64] = {}, Blue[32] = {};

    explicit Widening(std::uint32_t format) {
        std::uint16_t from[32 + 64 + 32];
        for (std::uint16_t v = 0; v < 32; ++v) from[v] = static_cast<std::uint16_t>(v << 11);
        for (std::uint16_t v = 0; v < 64; ++v) from[32 + v] = static_cast<std::uint16_t>(v << 5);
        for (std::uint16_t v = 0; v < 32; ++v) from[96 + v] = v;
        std::uint32_t to[128];
        if (SDL_ConvertPixels(128, 1, SDL_PIXELFORMAT_RGB565, from, 256, format, to, 512) != 0) return;
        Format = format;
        std::copy(to, to + 32, Red);
        std::copy(to + 32, to + 96, Green);
        std::copy(to + 96, to + 128, Blue);
    }

    // Red[0] is black, with whatever the format keeps beside the colours.
    void Row(std::uint32_t* to, const std::uint16_t* from, int count) const {
        for (int i = 0; i < count; ++i) {
            const unsigned p = from[i];
            to[i] = Red[p >> 11] | Green[(p >> 5) & 63] | Blue[p & 31];
        }
    }
};

// With SDL's software renderer and the picture shown at one to one filling the window, the
// picture is widened straight into the window's surface: no texture to fill, no blit of it and
// no clear. False where that is not the case, and the renderer shows it.
bool ShownOneToOne(SDL_Window* window, std::optional<Widening>& widening, const NDX_Surface& picture, const Viewport& v,
                   int outputWidth, int outputHeight) {
    if (v.X != 0 || v.Y != 0 || v.Width != picture.Width() || v.Height != picture.Height() || outputWidth != v.Width ||
        outputHeight != v.Height)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w != v.Width || surface->h != v.Height)
        return false;
    if (!widening || widening->Format != surface->format->format) widening.emplace(surface->format->format);
    if (widening->Format == 0) return false;
    auto* row = static_cast<unsigned char*>(surface->pixels);
    const std::uint16_t* from = picture.Pixels();
    for (int y = 0; y < v.Height; ++y, row += surface->pitch, from += picture.Width())
        widening->Row(reinterpret_cast<std::uint32_t*>(row), from, v.Width);
    return SDL_UpdateWindowSurface(window) == 0;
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
    bool Software = false;  // SDL's software renderer
    std::optional<Widening> Widened;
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
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    output_->Vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    output_->Software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    output_->Pacing = FramePacing(ReportedRate(window->Native().Window), output_->Vsync);
    output_->Texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return output_->Texture != nullptr;
}

void NDX_Screen::DestroyDisplay() {
    if (output_) {
        // The texture goes first, because destroying a renderer also destroys its textures and
        // would leave this pointer stale.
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
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const Viewport v = output_->Window->PictureViewport(outputWidth, outputHeight);
    if (!output_->Software ||
        !ShownOneToOne(output_->Window->Native().Window, output_->Widened, BackBuffer, v, outputWidth, outputHeight)) {
        SDL_UpdateTexture(output_->Texture, nullptr, BackBuffer.Pixels(), BackBuffer.Width() * 2);
        const SDL_Rect target{v.X, v.Y, v.Width, v.Height};
        const bool smooth = output_->Window->GetScaling() == Scaling::Smooth;
        SDL_SetTextureScaleMode(output_->Texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, output_->Texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }
    FramePacing& pacing = output_->Pacing;
    pacing.Presented(Clock::now());
    // Once the presents are measured, vsync stays on only where it paces or spares tearing.
    if (output_->Vsync && !pacing.KeepsVsync()) output_->Vsync = SDL_RenderSetVSync(renderer, 0) != 0;
}

}  // namespace orvanta
