/*
 * Owns an SDL window and at most one open game controller, and turns SDL's events into calls on
 * the game's handlers and input. Create makes and shows the window; after that ProcessMessages, or
 * WaitMessages when the caller can sleep, takes events off SDL's queue and passes each to
 * Dispatch. The full-screen flag ties the rest together: ToggleFullScreen flips it and keeps the
 * windowed size to return to, and Dispatch ignores size changes while it is set. Losing the focus
 * or being hidden releases everything held.
 */
#include "kit/NdxWindow.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "kit/NdxInput.h"
#include "kit/Viewport.h"
#include "kit/sdl/LostDisplay.h"
#include "kit/sdl/SdlWindow.h"

namespace orvanta {

namespace {

// SDL's scan codes are the keys' USB usages, which the kit's table is written in.
static_assert(ScanCodeOfUsbUsage(SDL_SCANCODE_ESCAPE) == KeyEsc &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_RETURN) == KeyEnter &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_BACKSPACE) == KeyBackspace &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_KP_ENTER) == KeyPadEnter &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_PAUSE) == KeyPause &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_SPACE) == KeySpace && ScanCodeOfUsbUsage(SDL_SCANCODE_P) == KeyP &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_UP) == KeyUp && ScanCodeOfUsbUsage(SDL_SCANCODE_LEFT) == KeyLeft &&
              ScanCodeOfUsbUsage(SDL_SCANCODE_RIGHT) == KeyRight);

// Places the window over the whole screen it is on. Without a window manager nobody else
// moves a full-screen window to the screen's corner or sizes it to the screen.
void CoverScreen(SDL_Window* window) {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    // With no known screen the window stays as it is. The bounds' corner matters on a second
    // screen: to the right of one 1920 wide, x is 1920, not 0.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

// A window no larger than the usable part of its screen: a larger one costs memory and frame
// time for pixels nobody sees. True when the size had to shrink.
bool FitToScreen(int display, int& width, int& height) {
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return false;
    // Each side is cut on its own, so the proportions may change: 1600 x 1200 on a usable 1920 x
    // 1040 becomes 1600 x 1040, and the result is true.
    const int fittedWidth = std::min(width, usable.w), fittedHeight = std::min(height, usable.h);
    const bool shrunk = fittedWidth != width || fittedHeight != height;
    width = fittedWidth;
    height = fittedHeight;
    return shrunk;
}

}  // namespace

NDX_Window::NDX_Window() : platform_(std::make_unique<Platform>()) {}

NDX_Window::~NDX_Window() {
    if (platform_->Pad) SDL_GameControllerClose(platform_->Pad);
    if (platform_->Window) SDL_DestroyWindow(platform_->Window);
}

// A full-screen window is made at the screen's corner, the screen's size, from the start: a
// window manager would move it there, and without one nobody does.
bool NDX_Window::Create(const std::string& caption, bool windowed, int width, int height) {
    // Controllers are optional: when they can't be started, video alone is tried, and only its
    // failure ends Create.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    EndWhenTheDisplayIsLost();
    fullScreen_ = !windowed;
    FitToScreen(0, width, height);  // centred windows open on the first screen
    // Kept for a full-screen start too, so that the first ToggleFullScreen has a fitted size to
    // return to.
    windowedWidth_ = width;
    windowedHeight_ = height;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (!windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, PictureWidth, PictureHeight};
    }
    // A reference, so the new window is stored in platform_ at once and the destructor destroys
    // it.
    SDL_Window*& window = platform_->Window;
    window = SDL_CreateWindow(caption.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!window) return false;
    SDL_ShowWindow(window);
    // SDL sends the SDL_TEXTINPUT events that Dispatch handles only while text input is on.
    SDL_StartTextInput();
    return true;
}

// The window is hidden now and destroyed with this object, after the display has let go of it.
void NDX_Window::Close() {
    if (platform_->Window) SDL_HideWindow(platform_->Window);
}

// The window keeps its windowed size and returns to it, centred, from full screen.
void NDX_Window::ToggleFullScreen() {
    SDL_Window* window = platform_->Window;
    if (!window) return;
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        // The size is read before CoverScreen changes it; afterwards the screen's own size would
        // be kept as the windowed one.
        SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
        CoverScreen(window);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, so that the size and place below are given to an ordinary
        // window. The size is fitted again because the window may now be on a smaller screen than
        // when it was kept.
        SDL_SetWindowFullscreen(window, 0);
        FitToScreen(SDL_GetWindowDisplayIndex(window), windowedWidth_, windowedHeight_);
        SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void NDX_Window::SetScaling(Scaling scaling) { scaling_ = scaling; }

void NDX_Window::ProcessMessages(NDX_WindowEvents& handlers, NDX_Input& input) {
    BeginDispatch(handlers, input);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(&e, handlers, input);
    // Once per call, after the queue is empty, however many pad events came in.
    MovePadPointer(handlers);
}

void NDX_Window::WaitMessages(NDX_WindowEvents& handlers, NDX_Input& input) {
    BeginDispatch(handlers, input);
    SDL_Event e;
    // Sleeps up to 100 ms for an event. SDL takes the one it returns off the queue, so it must be
    // dispatched here; ProcessMessages then handles those behind it.
    if (SDL_WaitEventTimeout(&e, 100)) Dispatch(&e, handlers, input);
    ProcessMessages(handlers, input);
}

void NDX_Window::Dispatch(const void* event, NDX_WindowEvents& handlers, NDX_Input& input) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_QUIT: handlers.OnCloseRequest(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The scan code names the key's place and the symbol what the layout puts there: on a
            // French keyboard the key at the American Q has scan code Q but symbol A. Both are
            // passed on.
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                // Repeats are skipped, or holding the keys would flip the window back and forth.
                // The break below keeps the shortcut's events from the game.
                if (down && !e.key.repeat) ToggleFullScreen();
                break;
            }
            // The key's symbol, which follows the layout, says which key it types.
            DispatchPlayersKey(ScanCodeOfUsbUsage(e.key.keysym.scancode),
                               ScanCodeOfUsbUsage(SDL_GetScancodeFromKey(sym)), down, false, handlers, input);
            break;
        }
        case SDL_TEXTINPUT: DispatchText(e.text.text, handlers); break;
        case SDL_MOUSEMOTION: {
            // The picture is placed in pixels, which a high-density screen has more of than
            // the window has points.
            int w = 0, h = 0, pixelsW = 0, pixelsH = 0, x = 0, y = 0;
            SDL_GetWindowSize(platform_->Window, &w, &h);
            SDL_GetWindowSizeInPixels(platform_->Window, &pixelsW, &pixelsH);
            // Guards the divisions below against a window without a size.
            if (w <= 0 || h <= 0) break;
            // A window of 800 x 600 points with 1600 x 1200 pixels gives a scale of 2, so a
            // pointer at 400, 300 is at pixel 800, 600 before it is mapped into the picture.
            const double scaleX = static_cast<double>(pixelsW) / w, scaleY = static_cast<double>(pixelsH) / h;
            OutputToPicture(PictureViewport(pixelsW, pixelsH), PictureWidth, PictureHeight, e.motion.x * scaleX,
                            e.motion.y * scaleY, x, y);
            PointerMovedTo(x, y, handlers);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) input.SetButton(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    left_ = true;
                    // The key releases that follow go to another window, so whatever is held is
                    // let go now; otherwise it would seem held until pressed again.
                    ReleaseAll(input);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Hiding counts as minimising, so Close ends up here too if events are still
                    // processed after it.
                    minimised_ = true;
                    left_ = true;
                    ReleaseAll(input);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Otherwise the screen's size would be noted as if the player had chosen it
                    // for the window.
                    if (fullScreen_) break;
                    int width = e.window.data1, height = e.window.data2;
                    if (FitToScreen(SDL_GetWindowDisplayIndex(platform_->Window), width, height))
                        SDL_SetWindowSize(platform_->Window, width, height);
                    // Gets the fitted size, not the event's. The SDL_SetWindowSize above can bring
                    // another such event, but that size already fits and is not shrunk again.
                    NoteResize(width, height);
                    break;
                }
                default: break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad is used and further ones are ignored while it is open. Here which is a
            // device index; in the removal event below it is an instance id, hence the lookup
            // there.
            if (!platform_->Pad) platform_->Pad = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (platform_->Pad && SDL_GameControllerFromInstanceID(e.cdevice.which) == platform_->Pad) {
                SDL_GameControllerClose(platform_->Pad);
                platform_->Pad = nullptr;
                OnPadRemoved(input);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis, so the other is passed on as last stored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) OnPadStick(e.caxis.value, stickY_, input);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) OnPadStick(stickX_, e.caxis.value, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: OnPadButton(PadButton::South, down, input); break;
                case SDL_CONTROLLER_BUTTON_START: OnPadButton(PadButton::Start, down, input); break;
                case SDL_CONTROLLER_BUTTON_BACK: OnPadButton(PadButton::Back, down, input); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: OnPadButton(PadButton::Left, down, input); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: OnPadButton(PadButton::Right, down, input); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: OnPadButton(PadButton::Up, down, input); break;
                // Buttons not listed, the pad's down direction among them, do nothing.
                default: break;
            }
            break;
        }
        default: break;
    }
}

void NDX_Window::ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void NDX_Window::ShowMessage(const std::string& caption, const std::string& text, const NDX_Window* parent) {
    // Returns only when the player has closed the box. Without a parent the box belongs to no
    // window, so it can be shown before one exists.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                             parent ? parent->platform_->Window : nullptr);
}

}  // namespace orvanta
