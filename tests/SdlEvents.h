#pragma once
// SDL events pushed into the queue as a player's devices would put them there, for the tests
// of the desktop back end: keys, typed text, the mouse, the pad and the window's own events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

namespace orvanta::sdl_events {

inline void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void Key(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = modifiers;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

// Down and up before the next pass, as fast as a key can go.
inline void Tap(SDL_Scancode code) {
    Key(code, true);
    Key(code, false);
}

inline void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    Push(e);
}

inline void MouseTo(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

inline void MouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
}

inline void PadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    Push(e);
}

inline void PadAxis(SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    Push(e);
}

inline void WindowEvent(SDL_WindowEventID event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    e.window.data1 = data1;
    e.window.data2 = data2;
    Push(e);
}

}  // namespace orvanta::sdl_events
