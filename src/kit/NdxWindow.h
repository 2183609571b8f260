#pragma once
// The game's one window and the window system around it: creating and closing the window,
// dispatching pending events between frames, full screen, focus, gamepads, the pointer and
// the message box.
//
// A back end supplies: the struct Platform, the constructor and destructor, Create, Close,
// ToggleFullScreen, SetScaling, ProcessMessages, WaitMessages, Dispatch, ShowCursor and
// ShowMessage (docs/backend.md says what each must do, and what Dispatch hands on). The key
// dispatch, the pad, the pointer's place and its keys, the letters waiting for the game and
// the settled size are the kit's own.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/KeyBindings.h"
#include "kit/Viewport.h"

namespace orvanta {

class NDX_Input;

// A point of the picture, in game pixels.
struct NDX_Point {
    int X = 0, Y = 0;
    bool operator==(const NDX_Point&) const = default;
};

// What the screen showing offers the keyboard and the pad.
struct NDX_ScreenControls {
    // The screen has a pointer: the pad's stick moves it and its south button clicks.
    bool Pointer = false;
    // Its items, each a point inside its hit band, in the order Down visits them (Up goes back,
    // both wrap around): Up and Down put the pointer on the next, Enter and Space click there.
    std::span<const NDX_Point> Items;
    // Enter reaches the game as Space (the options screen's switch).
    bool EnterAsSpace = false;
};

// What the window passes on to the game while it dispatches its events.
class NDX_WindowEvents {
public:
    virtual ~NDX_WindowEvents() = default;
    // Pointer position in game pixels.
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnKeyPress(char c) = 0;
    virtual void OnCloseRequest() = 0;

    // Whether typed characters have somewhere to go that takes one at a time: Closed, none (they
    // go through at once); Busy, it cannot take one yet (they wait in the window, in order, and
    // keys that type a control character wait behind them); Ready, it takes the next.
    enum class Typing { Closed, Busy, Ready };
    virtual Typing TypingState() const { return Typing::Closed; }
};

class NDX_Window {
public:
    NDX_Window();
    NDX_Window(const NDX_Window&) = delete;
    NDX_Window& operator=(const NDX_Window&) = delete;
    ~NDX_Window();

    // Opens a borderless window covering the desktop, or a resizable window of width x height
    // when windowed.
    bool Create(const std::string& caption, bool windowed, int width = PictureWidth, int height = PictureHeight);
    void Close();

    // Dispatches every pending event: keys and the button go to input as held states,
    // pointer moves and typed characters to the handlers.
    void ProcessMessages(NDX_WindowEvents& handlers, NDX_Input& input);
    // Sleeps until an event arrives (or a short while), then dispatches. A page does not sleep:
    // the browser calls its frames.
    void WaitMessages(NDX_WindowEvents& handlers, NDX_Input& input);

    // False while the window is minimised or another window has the keyboard.
    bool IsActive() const { return focused_ && !minimised_; }
    // True once after the player has left the window (it lost the keyboard, or was minimised
    // or hidden) since the last call; the page's frames stop while hidden, so the game may not
    // see it inactive.
    bool TakeLeft() { return std::exchange(left_, false); }
    // What the screen showing offers the keys and the pad; told before each dispatch.
    void SetScreenControls(const NDX_ScreenControls& controls, NDX_Input& input);

    void ShowCursor(bool visible);
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }

    // Which of the game's keys the player's keys press (the settings' own keys); the page's
    // keys and the pad press the game's own.
    KeyBindings& Bindings() { return bindings_; }

    // How the picture is scaled into the window; the pointer maps back through the same place.
    void SetScaling(Scaling scaling);
    Scaling GetScaling() const { return scaling_; }
    // Where the picture goes in an output of that many pixels.
    Viewport PictureViewport(int outputWidth, int outputHeight) const;

    // The window's new size, once, after the player has stopped resizing it for a moment.
    bool TakeSettledSize(int& width, int& height);
    static void ShowMessage(const std::string& caption, const std::string& text, const NDX_Window* parent);

    // The back end's own window.
    struct Platform;
    Platform& Native() const { return *platform_; }

    // The game draws an 800 x 600 picture; the window shows it scaled to fit.
    static constexpr int PictureWidth = 800;
    static constexpr int PictureHeight = 600;

private:
    void Dispatch(const void* event, NDX_WindowEvents& handlers, NDX_Input& input);
    // First in every dispatch: the taps a poll has seen are let go, and the waiting letters the
    // game takes now are given.
    void BeginDispatch(NDX_WindowEvents& handlers, NDX_Input& input);
    // The keyboard is elsewhere: every key and the button count as released.
    void ReleaseAll(NDX_Input& input);
    // The player moved the pointer (the mouse, a finger) to a picture point.
    void PointerMovedTo(int x, int y, NDX_WindowEvents& handlers);

    // The pad, whichever way the back end learns of it: buttons and the left stick become
    // keys, or on pointer screens the pointer and its button.
    enum class PadButton { South, Start, Back, Left, Right, Up };
    void OnPadButton(PadButton button, bool down, NDX_Input& input);
    // Stick position on each axis from -32768 to 32767.
    void OnPadStick(int x, int y, NDX_Input& input);
    void OnPadRemoved(NDX_Input& input);
    void MovePadPointer(NDX_WindowEvents& handlers);
    void UpdatePadDirections(NDX_Input& input);
    // The player resized the window (not full screen on or off) to width x height.
    void NoteResize(int width, int height);
    // The player's key went down or up, by its own scan code: each game key it is bound to
    // goes to DispatchKey. gamesOwn: a key the page gives as the game's own, never bound.
    void DispatchPlayersKey(int scanCode, int typedKey, bool down, bool gamesOwn, NDX_WindowEvents& handlers,
                            NDX_Input& input);
    // A key went down or up, by the game's scan code: input holds it, and a key that types a
    // control character rather than text hands that on. typedKey is the key the keyboard's
    // layout says it is, where the back end can tell; otherwise the same as scanCode.
    void DispatchKey(int scanCode, int typedKey, bool down, NDX_WindowEvents& handlers, NDX_Input& input);
    // Backspace 8, Enter (either) 13, Esc 27; 0 for a key that types no control character.
    static char ControlCharacterOf(int scanCode);
    // Typed text arrives as UTF-8; the game takes characters one byte each (Latin-1).
    void DispatchText(const char* utf8, NDX_WindowEvents& handlers);

    // How a key held down is used, chosen as it goes down on the screen then showing and kept
    // until it is released: a key that steps or clicks the pointer reaches the game as no key.
    struct HeldKey {
        enum class Use : std::uint8_t { None, Game, Step, Click } How = Use::None;
        std::uint8_t As = 0;  // the key the game holds, for Game
    };
    HeldKey UseOnThisScreen(int key) const;
    void GiveKey(int key, bool down, NDX_WindowEvents& handlers, NDX_Input& input);
    void StepPointer(int step, NDX_WindowEvents& handlers);
    // To the game's input, or behind the waiting letters when it types a control character.
    void PressOrRelease(int key, bool down, NDX_Input& input);
    void Type(char c, NDX_WindowEvents& handlers);

    std::unique_ptr<Platform> platform_;
    KeyBindings bindings_;
    bool fullScreen_ = false;
    int windowedWidth_ = PictureWidth, windowedHeight_ = PictureHeight;
    Scaling scaling_ = Scaling::Sharp;
    bool resized_ = false;
    int resizedWidth_ = 0, resizedHeight_ = 0;
    std::chrono::steady_clock::time_point resizedAt_;
    bool focused_ = true, minimised_ = false, left_ = false;
    bool padPointer_ = false;
    double padPointerX_ = PictureWidth / 2, padPointerY_ = PictureHeight / 2;
    std::vector<NDX_Point> items_;
    bool enterAsSpace_ = false;
    // The item the keys last put the pointer on (-1: none), and whether the mouse or the pad
    // has moved the pointer since this screen's items came.
    int onItem_ = -1;
    bool movedOnScreen_ = false;
    std::array<HeldKey, 256> held_{};
    int clickKeys_ = 0;
    // Typed characters (Key 0) and keys (Key, Down) waiting for the game to take a character.
    struct Waiting {
        char Character = 0;
        int Key = 0;
        bool Down = false;
    };
    std::deque<Waiting> waiting_;
    int stickX_ = 0, stickY_ = 0;
    bool dpadLeft_ = false, dpadRight_ = false, dpadUp_ = false;
};

}  // namespace orvanta
