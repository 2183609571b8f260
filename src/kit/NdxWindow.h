#pragma once
// The game's one window and the window system around it: creating and closing the window,
// dispatching pending events between frames, the pointer and the message box.

#include <string>

struct SDL_Window;

namespace orvanta {

class NDX_Input;

// What the window passes on to the game while it dispatches its events.
class NDX_WindowEvents {
public:
    virtual ~NDX_WindowEvents() = default;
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

    // Opens a borderless window, full-screen on the desktop unless windowed (then resizable).
    bool Create(const std::string& caption, bool windowed);
    void Close();

    // Dispatches every pending event: keys and the button go to input as held states,
    // pointer moves and typed characters to the handlers.
    void ProcessMessages(NDX_WindowEvents& handlers, NDX_Input& input);

    void ShowCursor(bool visible);
    void ToggleFullScreen();
    static void ShowMessage(const std::string& caption, const std::string& text, const NDX_Window* parent);

    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
};

// The DirectInput scan code of an SDL scan code, 0 for keys the game has no code for.
int DirectInputScanCode(int sdlScanCode);

}  // namespace orvanta
