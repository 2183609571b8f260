#include "kit/NdxWindow.h"

#include <algorithm>

#include "kit/NdxInput.h"

namespace orvanta {

namespace {

constexpr int kStickDeadZone = 12000;
constexpr double kPadPointerSpeed = 9.0;  // game pixels per frame at full tilt
// A resize counts as done once the size has stood this long.
constexpr auto kResizeSettleTime = std::chrono::milliseconds(500);

}  // namespace

char NDX_Window::ControlCharacterOf(int scanCode) {
    switch (scanCode) {
        case KeyBackspace: return 8;
        case KeyEnter:
        case KeyPadEnter: return 13;
        case KeyEsc: return 27;
        default: return 0;
    }
}

void NDX_Window::DispatchPlayersKey(int scanCode, int typedKey, bool down, bool gamesOwn, NDX_WindowEvents& handlers,
                                    NDX_Input& input) {
    // Bound, a key types the control character of the game key it presses.
    const bool bound = bindings_.Bound() && !gamesOwn;
    bool pressed = false;
    bindings_.Feed(scanCode, down, gamesOwn, [&](int gameKey, bool held) {
        pressed = true;
        DispatchKey(gameKey, bound ? gameKey : typedKey, held, handlers, input);
    });
    // Backspace types as letters do, whatever is bound; unbound, a key the table lacks still
    // types what the layout says it is.
    if (bound ? typedKey == KeyBackspace : !pressed) DispatchKey(0, typedKey, down, handlers, input);
}

void NDX_Window::ReleaseKeys(NDX_Input& input) {
    bindings_.ReleaseAll();
    input.ReleaseAll();
}

void NDX_Window::DispatchKey(int scanCode, int typedKey, bool down, NDX_WindowEvents& handlers, NDX_Input& input) {
    input.PressOrRelease(scanCode, down);
    if (!down) return;
    if (const char control = ControlCharacterOf(typedKey)) handlers.OnKeyPress(control);
}

void NDX_Window::DispatchText(const char* utf8, NDX_WindowEvents& handlers) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned code = *p++;
        if (code >= 0xC0 && code < 0xE0 && (*p & 0xC0) == 0x80) {
            code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
        } else if (code >= 0x80) {
            while ((*p & 0xC0) == 0x80) ++p;  // beyond Latin-1: no character for it
            continue;
        }
        if (code < 256) handlers.OnKeyPress(static_cast<char>(code));
    }
}

Viewport NDX_Window::PictureViewport(int outputWidth, int outputHeight) const {
    return orvanta::PictureViewport(scaling_, PictureWidth, PictureHeight, outputWidth, outputHeight);
}

void NDX_Window::NoteResize(int width, int height) {
    resized_ = true;
    resizedWidth_ = width;
    resizedHeight_ = height;
    resizedAt_ = std::chrono::steady_clock::now();
}

bool NDX_Window::TakeSettledSize(int& width, int& height) {
    if (!resized_ || std::chrono::steady_clock::now() - resizedAt_ < kResizeSettleTime) return false;
    resized_ = false;
    width = resizedWidth_;
    height = resizedHeight_;
    return true;
}

void NDX_Window::OnPadButton(PadButton button, bool down, NDX_Input& input) {
    constexpr auto pad = NDX_Input::Source::Pad;
    switch (button) {
        case PadButton::South:
            if (padPointer_ || !down) input.SetButton(down, pad);
            if (!padPointer_ || !down) input.PressOrRelease(KeySpace, down, pad);
            break;
        // Start also stands for Pause, which only play reads: Enter confirms a name, Pause pauses.
        case PadButton::Start:
            input.PressOrRelease(KeyEnter, down, pad);
            input.PressOrRelease(KeyPause, down, pad);
            break;
        case PadButton::Back: input.PressOrRelease(KeyEsc, down, pad); break;
        case PadButton::Left:
            dpadLeft_ = down;
            UpdatePadDirections(input);
            break;
        case PadButton::Right:
            dpadRight_ = down;
            UpdatePadDirections(input);
            break;
        case PadButton::Up:
            dpadUp_ = down;
            UpdatePadDirections(input);
            break;
    }
}

void NDX_Window::OnPadStick(int x, int y, NDX_Input& input) {
    stickX_ = x;
    stickY_ = y;
    UpdatePadDirections(input);
}

void NDX_Window::OnPadRemoved(NDX_Input& input) {
    stickX_ = stickY_ = 0;
    dpadLeft_ = dpadRight_ = dpadUp_ = false;
    input.ReleaseSource(NDX_Input::Source::Pad);
}

// Stick and d-pad give Left, Right and Up; on pointer screens the stick moves the pointer instead.
void NDX_Window::UpdatePadDirections(NDX_Input& input) {
    const bool stick = !padPointer_;
    constexpr auto pad = NDX_Input::Source::Pad;
    input.PressOrRelease(KeyLeft, dpadLeft_ || (stick && stickX_ < -kStickDeadZone), pad);
    input.PressOrRelease(KeyRight, dpadRight_ || (stick && stickX_ > kStickDeadZone), pad);
    input.PressOrRelease(KeyUp, dpadUp_ || (stick && stickY_ < -kStickDeadZone), pad);
}

void NDX_Window::SetPadPointerMode(bool on, NDX_Input& input) {
    if (padPointer_ == on) return;
    padPointer_ = on;
    UpdatePadDirections(input);
}

void NDX_Window::MovePadPointer(NDX_WindowEvents& handlers) {
    if (!padPointer_) return;
    auto tilt = [](int value) {
        if (value > -kStickDeadZone && value < kStickDeadZone) return 0.0;
        return value / 32767.0;
    };
    const double dx = tilt(stickX_) * kPadPointerSpeed, dy = tilt(stickY_) * kPadPointerSpeed;
    if (dx == 0 && dy == 0) return;
    padPointerX_ = std::clamp(padPointerX_ + dx, 0.0, PictureWidth - 1.0);
    padPointerY_ = std::clamp(padPointerY_ + dy, 0.0, PictureHeight - 1.0);
    handlers.OnMouseMove(static_cast<int>(padPointerX_), static_cast<int>(padPointerY_));
}

}  // namespace orvanta
