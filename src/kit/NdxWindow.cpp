#include "kit/NdxWindow.h"

#include <algorithm>
#include <cmath>

#include "kit/NdxInput.h"

namespace orvanta {

namespace {

constexpr int kStickDeadZone = 12000;
constexpr double kPadPointerSpeed = 9.0;  // game pixels per frame at full tilt
// Typed characters that wait beyond this many are dropped: no text the game takes is as long,
// and a key held down repeating must not pile up.
constexpr std::size_t kMostWaiting = 64;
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

void NDX_Window::DispatchKey(int scanCode, int typedKey, bool down, NDX_WindowEvents& handlers, NDX_Input& input) {
    GiveKey(scanCode, down, handlers, input);
    if (!down) return;
    if (const char control = ControlCharacterOf(typedKey)) Type(control, handlers);
}

NDX_Window::HeldKey NDX_Window::UseOnThisScreen(int key) const {
    using Use = HeldKey::Use;
    const bool enter = key == KeyEnter || key == KeyPadEnter;
    if (!items_.empty()) {
        if (key == KeyUp || key == KeyDown) return {Use::Step};
        if (enter || key == KeySpace) return {Use::Click};
    }
    if (enterAsSpace_ && enter) return {Use::Game, KeySpace};
    return {Use::Game, static_cast<std::uint8_t>(key)};
}

// A key that clicks stays the pointer's until it is let go: Space that starts a game must not
// go on as a breath in play.
void NDX_Window::GiveKey(int key, bool down, NDX_WindowEvents& handlers, NDX_Input& input) {
    using Use = HeldKey::Use;
    if (key <= 0 || key >= 256) return;
    HeldKey& held = held_[static_cast<std::size_t>(key)];
    if (!down) {
        const HeldKey was = std::exchange(held, {});
        switch (was.How) {
            // Went down before the window last let everything go.
            case Use::None: PressOrRelease(key, false, input); break;
            case Use::Game: PressOrRelease(was.As, false, input); break;
            case Use::Step: break;
            case Use::Click:
                if (--clickKeys_ == 0) input.PressOrReleaseButton(false);
                break;
        }
        return;
    }
    const bool first = held.How == Use::None;
    if (first) held = UseOnThisScreen(key);
    switch (held.How) {
        case Use::None: break;
        case Use::Game: PressOrRelease(held.As, true, input); break;
        // A key held down repeats, and each repeat steps on.
        case Use::Step: StepPointer(key == KeyUp ? -1 : 1, handlers); break;
        case Use::Click:
            if (first && clickKeys_++ == 0) input.PressOrReleaseButton(true);
            break;
    }
}

// From the item the keys chose last, or after the pointer has moved, from the item nearest it;
// otherwise the first item, or going up the last.
void NDX_Window::StepPointer(int step, NDX_WindowEvents& handlers) {
    const int count = static_cast<int>(items_.size());
    if (count == 0) return;
    int from = onItem_;
    if (from < 0 && movedOnScreen_) {
        auto distance = [&](int i) {
            const NDX_Point p = items_[static_cast<std::size_t>(i)];
            return std::hypot(p.X - padPointerX_, p.Y - padPointerY_);
        };
        from = 0;
        for (int i = 1; i < count; ++i)
            if (distance(i) < distance(from)) from = i;
    }
    const int next = from >= 0 ? (from + step + count) % count : step > 0 ? 0 : count - 1;
    onItem_ = next;
    const NDX_Point p = items_[static_cast<std::size_t>(next)];
    padPointerX_ = p.X;
    padPointerY_ = p.Y;
    handlers.OnMouseMove(p.X, p.Y);
}

void NDX_Window::PressOrRelease(int key, bool down, NDX_Input& input) {
    if (!waiting_.empty() && ControlCharacterOf(key))
        waiting_.push_back({0, key, down});
    else
        input.PressOrRelease(key, down);
}

void NDX_Window::Type(char c, NDX_WindowEvents& handlers) {
    using Typing = NDX_WindowEvents::Typing;
    const Typing state = handlers.TypingState();
    if (state == Typing::Closed || (state == Typing::Ready && waiting_.empty()))
        handlers.OnKeyPress(c);
    else if (waiting_.size() < kMostWaiting)
        waiting_.push_back({c});
}

// The letters go one at a time as the game takes them, each key behind them once they have
// gone; once nothing takes them they are dropped.
void NDX_Window::BeginDispatch(NDX_WindowEvents& handlers, NDX_Input& input) {
    using Typing = NDX_WindowEvents::Typing;
    input.HandOnTaps();
    while (!waiting_.empty()) {
        const Waiting next = waiting_.front();
        if (next.Key) {
            waiting_.pop_front();
            input.PressOrRelease(next.Key, next.Down);
            continue;
        }
        const Typing state = handlers.TypingState();
        if (state == Typing::Busy) break;
        waiting_.pop_front();
        if (state == Typing::Ready) handlers.OnKeyPress(next.Character);
    }
}

// Keys let go meanwhile never arrive, so none that waits may go down later.
void NDX_Window::ReleaseAll(NDX_Input& input) {
    bindings_.ReleaseAll();
    held_ = {};
    clickKeys_ = 0;
    std::erase_if(waiting_, [](const Waiting& w) { return w.Key != 0; });
    input.ReleaseAll();
}

void NDX_Window::PointerMovedTo(int x, int y, NDX_WindowEvents& handlers) {
    padPointerX_ = x;
    padPointerY_ = y;
    onItem_ = -1;
    movedOnScreen_ = true;
    handlers.OnMouseMove(x, y);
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
        if (code < 256) Type(static_cast<char>(code), handlers);
    }
}

Viewport NDX_Window::PictureViewport(int outputWidth, int outputHeight) const {
    return orvanta::PictureViewport(scaling_, PictureWidth, PictureHeight, outputWidth, outputHeight);
}

void NDX_Window::NoteResize(int width, int height) {
    resized_ = true;
    resizedWidth_ = width;
    resizedHeight_ = height;
    // Each new size restarts the wait, so a drag yields one size, the last.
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
    // Cleared along with the keys, or the next UpdatePadDirections would press them again.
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

void NDX_Window::SetScreenControls(const NDX_ScreenControls& controls, NDX_Input& input) {
    enterAsSpace_ = controls.EnterAsSpace;
    if (!std::equal(items_.begin(), items_.end(), controls.Items.begin(), controls.Items.end())) {
        items_.assign(controls.Items.begin(), controls.Items.end());
        onItem_ = -1;
        movedOnScreen_ = false;
    }
    if (padPointer_ == controls.Pointer) return;
    padPointer_ = controls.Pointer;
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
    onItem_ = -1;
    movedOnScreen_ = true;
    handlers.OnMouseMove(static_cast<int>(padPointerX_), static_cast<int>(padPointerY_));
}

}  // namespace orvanta
