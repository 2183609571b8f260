#pragma once
// The game's one window and the window system around it: creating and closing the window,
// dispatching pending events between frames, full screen, focus, gamepads, the pointer and
// the message box.

#include <cstdint>
#include <string>

#include "kit/Viewport.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace orvanta {

class NDX_Input;

// What the window passes on to the game while it dispatches its events.
class NDX_WindowEvents {
public:
    virtual ~NDX_WindowEvents() = default;
    // Pointer position in game pixels.
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnKeyPress(char c) = 0;
    virtual void OnCloseRequest() = 0;
};

class NDX_Window {
public:
    NDX_Window() = default;
    NDX_Window(const NDX_Window&) = delete;
    NDX_Window& operator=(const NDX_Window&) = delete;
    ~NDX_Window();

    // Opens a borderless window covering the desktop, or a resizable window of width x height
    // when windowed.
    bool Create(const std::string& caption, bool windowed, int width = 800, int height = 600);
    void Close();

    // Dispatches every pending event: keys and the button go to input as held states,
    // pointer moves and typed characters to the handlers.
    void ProcessMessages(NDX_WindowEvents& handlers, NDX_Input& input);
    // Sleeps until an event arrives (or a short while), then dispatches.
    void WaitMessages(NDX_WindowEvents& handlers, NDX_Input& input);

    // False while the window is minimised or another window has the keyboard.
    bool IsActive() const { return focused_ && !minimised_; }
    // On screens that show a pointer the pad's stick moves it and its south button clicks.
    void SetPadPointerMode(bool on, NDX_Input& input);

    void ShowCursor(bool visible);
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }

    // How the picture is scaled into the window; the pointer maps back through the same place.
    void SetScaling(Scaling scaling) { scaling_ = scaling; }
    Scaling GetScaling() const { return scaling_; }
    // Where the picture goes in an output of that many pixels.
    Viewport PictureViewport(int outputWidth, int outputHeight) const;

    // The window's new size, once, after the player has stopped resizing it for a moment.
    bool TakeSettledSize(int& width, int& height);
    static void ShowMessage(const std::string& caption, const std::string& text, const NDX_Window* parent);

    SDL_Window* Handle() const { return window_; }

private:
    void Dispatch(const void* event, NDX_WindowEvents& handlers, NDX_Input& input);
    void MovePadPointer(NDX_WindowEvents& handlers);
    void UpdatePadDirections(NDX_Input& input);
    // Places the window over the whole screen it is on.
    void CoverScreen();

    SDL_Window* window_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool fullScreen_ = false;
    int windowedWidth_ = 800, windowedHeight_ = 600;
    Scaling scaling_ = Scaling::Sharp;
    bool resized_ = false;
    int resizedWidth_ = 0, resizedHeight_ = 0;
    std::uint64_t resizedAt_ = 0;
    bool focused_ = true, minimised_ = false;
    bool padPointer_ = false;
    double padPointerX_ = 400, padPointerY_ = 300;
    int stickX_ = 0, stickY_ = 0;
    bool dpadLeft_ = false, dpadRight_ = false, dpadUp_ = false;
};

// The DirectInput scan code of an SDL scan code, 0 for keys the game has no code for.
int DirectInputScanCode(int sdlScanCode);

}  // namespace orvanta
