#pragma once
// The one table of key codes: DirectInput scan codes, the numbering of the game's key states,
// of input scripts ("key 57 down") and of the state file. The keys the game reads, which the
// kit's pad and touch keys also press, and every key a back end reports, beside the names the
// platforms give it and the name a player binds it by.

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
// these numbers), the browser's KeyboardEvent.code and SDL's name for it (SDL_GetScancodeName),
// which names the place on the keyboard whatever the layout, as the settings do.
struct KeyName {
    int ScanCode;
    int UsbUsage;
    std::string_view BrowserCode;
    std::string_view Name;
};

// Keys missing here have no number: a back end reports them as 0, which the game never reads.
inline constexpr KeyName KeyNames[] = {
    {1, 41, "Escape", "Escape"},
    {2, 30, "Digit1", "1"},
    {3, 31, "Digit2", "2"},
    {4, 32, "Digit3", "3"},
    {5, 33, "Digit4", "4"},
    {6, 34, "Digit5", "5"},
    {7, 35, "Digit6", "6"},
    {8, 36, "Digit7", "7"},
    {9, 37, "Digit8", "8"},
    {10, 38, "Digit9", "9"},
    {11, 39, "Digit0", "0"},
    {12, 45, "Minus", "-"},
    {13, 46, "Equal", "="},
    {14, 42, "Backspace", "Backspace"},
    {15, 43, "Tab", "Tab"},
    {16, 20, "KeyQ", "Q"},
    {17, 26, "KeyW", "W"},
    {18, 8, "KeyE", "E"},
    {19, 21, "KeyR", "R"},
    {20, 23, "KeyT", "T"},
    {21, 28, "KeyY", "Y"},
    {22, 24, "KeyU", "U"},
    {23, 12, "KeyI", "I"},
    {24, 18, "KeyO", "O"},
    {25, 19, "KeyP", "P"},
    {26, 47, "BracketLeft", "["},
    {27, 48, "BracketRight", "]"},
    {28, 40, "Enter", "Return"},
    {29, 224, "ControlLeft", "Left Ctrl"},
    {30, 4, "KeyA", "A"},
    {31, 22, "KeyS", "S"},
    {32, 7, "KeyD", "D"},
    {33, 9, "KeyF", "F"},
    {34, 10, "KeyG", "G"},
    {35, 11, "KeyH", "H"},
    {36, 13, "KeyJ", "J"},
    {37, 14, "KeyK", "K"},
    {38, 15, "KeyL", "L"},
    {39, 51, "Semicolon", ";"},
    {40, 52, "Quote", "'"},
    {41, 53, "Backquote", "`"},
    {42, 225, "ShiftLeft", "Left Shift"},
    {43, 49, "Backslash", "\\"},
    {44, 29, "KeyZ", "Z"},
    {45, 27, "KeyX", "X"},
    {46, 6, "KeyC", "C"},
    {47, 25, "KeyV", "V"},
    {48, 5, "KeyB", "B"},
    {49, 17, "KeyN", "N"},
    {50, 16, "KeyM", "M"},
    {51, 54, "Comma", ","},
    {52, 55, "Period", "."},
    {53, 56, "Slash", "/"},
    {54, 229, "ShiftRight", "Right Shift"},
    {55, 85, "NumpadMultiply", "Keypad *"},
    {56, 226, "AltLeft", "Left Alt"},
    {57, 44, "Space", "Space"},
    {58, 57, "CapsLock", "CapsLock"},
    {59, 58, "F1", "F1"},
    {60, 59, "F2", "F2"},
    {61, 60, "F3", "F3"},
    {62, 61, "F4", "F4"},
    {63, 62, "F5", "F5"},
    {64, 63, "F6", "F6"},
    {65, 64, "F7", "F7"},
    {66, 65, "F8", "F8"},
    {67, 66, "F9", "F9"},
    {68, 67, "F10", "F10"},
    {87, 68, "F11", "F11"},
    {88, 69, "F12", "F12"},
    {156, 88, "NumpadEnter", "Keypad Enter"},
    {157, 228, "ControlRight", "Right Ctrl"},
    {184, 230, "AltRight", "Right Alt"},
    {197, 72, "Pause", "Pause"},
    {199, 74, "Home", "Home"},
    {200, 82, "ArrowUp", "Up"},
    {201, 75, "PageUp", "PageUp"},
    {203, 80, "ArrowLeft", "Left"},
    {205, 79, "ArrowRight", "Right"},
    {207, 77, "End", "End"},
    {208, 81, "ArrowDown", "Down"},
    {209, 78, "PageDown", "PageDown"},
    {210, 73, "Insert", "Insert"},
    {211, 76, "Delete", "Delete"},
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

constexpr bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// A key by its name, in any case, or by the browser's code for it ("Comma", "KeyA"); 0 if none.
constexpr int ScanCodeOfName(std::string_view name) {
    for (const KeyName& key : KeyNames)
        if (SameLetters(key.Name, name)) return key.ScanCode;
    for (const KeyName& key : KeyNames)
        if (SameLetters(key.BrowserCode, name)) return key.ScanCode;
    return 0;
}

// The key's name, or "" for a number the table lacks.
constexpr std::string_view NameOfScanCode(int scanCode) {
    for (const KeyName& key : KeyNames)
        if (key.ScanCode == scanCode) return key.Name;
    return {};
}

}  // namespace orvanta
