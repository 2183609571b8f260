#pragma once
// The one table of key codes: DirectInput scan codes, the numbering of the game's key states,
// of input scripts ("key 57 down") and of the state file. The keys the game reads, which the
// kit's pad and touch keys also press, and every key a back end reports, beside the names the
// platforms give it.

#include <string_view>

namespace orvanta {

inline constexpr int KeyEsc = 1;
inline constexpr int KeyBackspace = 14;
inline constexpr int KeyP = 25;
inline constexpr int KeyEnter = 28;
inline constexpr int KeySpace = 57;
inline constexpr int KeyPadEnter = 156;
inline constexpr int KeyPause = 197;
inline constexpr int KeyUp = 200;
inline constexpr int KeyLeft = 203;
inline constexpr int KeyRight = 205;
inline constexpr int KeyDown = 208;

// A key as the game numbers it, its usage on the USB keyboard page (SDL's scan codes are
// these numbers) and the browser's KeyboardEvent.code.
struct KeyName {
    int ScanCode;
    int UsbUsage;
    std::string_view BrowserCode;
};

// Keys missing here have no number: a back end reports them as 0, which the game never reads.
inline constexpr KeyName KeyNames[] = {
    {1, 41, "Escape"},
    {2, 30, "Digit1"},
    {3, 31, "Digit2"},
    {4, 32, "Digit3"},
    {5, 33, "Digit4"},
    {6, 34, "Digit5"},
    {7, 35, "Digit6"},
    {8, 36, "Digit7"},
    {9, 37, "Digit8"},
    {10, 38, "Digit9"},
    {11, 39, "Digit0"},
    {12, 45, "Minus"},
    {13, 46, "Equal"},
    {14, 42, "Backspace"},
    {15, 43, "Tab"},
    {16, 20, "KeyQ"},
    {17, 26, "KeyW"},
    {18, 8, "KeyE"},
    {19, 21, "KeyR"},
    {20, 23, "KeyT"},
    {21, 28, "KeyY"},
    {22, 24, "KeyU"},
    {23, 12, "KeyI"},
    {24, 18, "KeyO"},
    {25, 19, "KeyP"},
    {26, 47, "BracketLeft"},
    {27, 48, "BracketRight"},
    {28, 40, "Enter"},
    {29, 224, "ControlLeft"},
    {30, 4, "KeyA"},
    {31, 22, "KeyS"},
    {32, 7, "KeyD"},
    {33, 9, "KeyF"},
    {34, 10, "KeyG"},
    {35, 11, "KeyH"},
    {36, 13, "KeyJ"},
    {37, 14, "KeyK"},
    {38, 15, "KeyL"},
    {39, 51, "Semicolon"},
    {40, 52, "Quote"},
    {41, 53, "Backquote"},
    {42, 225, "ShiftLeft"},
    {43, 49, "Backslash"},
    {44, 29, "KeyZ"},
    {45, 27, "KeyX"},
    {46, 6, "KeyC"},
    {47, 25, "KeyV"},
    {48, 5, "KeyB"},
    {49, 17, "KeyN"},
    {50, 16, "KeyM"},
    {51, 54, "Comma"},
    {52, 55, "Period"},
    {53, 56, "Slash"},
    {54, 229, "ShiftRight"},
    {55, 85, "NumpadMultiply"},
    {56, 226, "AltLeft"},
    {57, 44, "Space"},
    {58, 57, "CapsLock"},
    {59, 58, "F1"},
    {60, 59, "F2"},
    {61, 60, "F3"},
    {62, 61, "F4"},
    {63, 62, "F5"},
    {64, 63, "F6"},
    {65, 64, "F7"},
    {66, 65, "F8"},
    {67, 66, "F9"},
    {68, 67, "F10"},
    {87, 68, "F11"},
    {88, 69, "F12"},
    {156, 88, "NumpadEnter"},
    {157, 228, "ControlRight"},
    {184, 230, "AltRight"},
    {197, 72, "Pause"},
    {199, 74, "Home"},
    {200, 82, "ArrowUp"},
    {201, 75, "PageUp"},
    {203, 80, "ArrowLeft"},
    {205, 79, "ArrowRight"},
    {207, 77, "End"},
    {208, 81, "ArrowDown"},
    {209, 78, "PageDown"},
    {210, 73, "Insert"},
    {211, 76, "Delete"},
};

constexpr int ScanCodeOfUsbUsage(int usage) {
    for (const KeyName& key : KeyNames)
        if (key.UsbUsage == usage) return key.ScanCode;
    return 0;
}

constexpr int ScanCodeOfBrowserCode(std::string_view code) {
    for (const KeyName& key : KeyNames)
        if (key.BrowserCode == code) return key.ScanCode;
    return 0;
}

}  // namespace orvanta
