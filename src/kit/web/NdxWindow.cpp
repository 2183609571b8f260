#include "kit/NdxWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "kit/NdxInput.h"
#include "kit/Viewport.h"
#include "kit/web/WebPage.h"

namespace orvanta {

namespace {

// Keys whose browser action would disturb the game (scrolling, going back, finding text);
// the browser's own shortcuts with Ctrl, Alt or Meta, F1 to F10 and F12, and Tab, which moves
// between the page's controls and the game, stay its own.
bool KeepFromBrowser(std::string_view code, const EmscriptenKeyboardEvent& e, int scanCode) {
    if (e.ctrlKey || e.metaKey || e.altKey || code == "Tab") return false;
    if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') return false;
    return scanCode != 0;
}

// A key that types one character (its key name is one UTF-8 character).
bool TypesOneCharacter(const char* key) {
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length > 0 && std::strlen(key) == length;
}

// The page's own keys (its touch keys, buttons and name field) are events it made itself, which
// the browser tells from the player's: they give the game its keys as they are, never bound.
EM_JS(int, orvanta_page_made_event, (), { return window.event && !window.event.isTrusted ? 1 : 0; });

// The standard gamepad layout's buttons the game uses, and the first stick's axes.
constexpr int kPadSouth = 0, kPadBack = 8, kPadStart = 9, kPadUp = 12, kPadLeft = 14, kPadRight = 15;

// A point of the canvas (CSS pixels) in picture pixels, through the place the picture is
// shown at, which is chosen in the canvas's device pixels.
std::pair<int, int> PicturePoint(const NDX_Window& window, long x, long y) {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    const Viewport v = window.PictureViewport(static_cast<int>(std::lround(width * ratio)),
                                              static_cast<int>(std::lround(height * ratio)));
    int px = 0, py = 0;
    OutputToPicture(v, NDX_Window::PictureWidth, NDX_Window::PictureHeight, x * ratio, y * ratio, px, py);
    return {px, py};
}

}  // namespace

// What the browser's events leave for the next dispatch between frames, and the pad's last state.
struct NDX_Window::Platform {
    struct Event {
        enum class Kind { Key, GamesKey, Button, Move, Text, ReleaseAll } Type;
        int A = 0, B = 0;
        std::string Text;
        Event(Kind type, int a = 0, int b = 0, std::string text = {}) : Type(type), A(a), B(b), Text(std::move(text)) {}
    };
    std::deque<Event> Events;
    bool PadConnected = false;
    std::array<bool, 16> PadButtons{};
    int StickX = 0, StickY = 0;

    static std::deque<Event>& EventsOf(void* window) { return static_cast<NDX_Window*>(window)->platform_->Events; }
    static const NDX_Window& WindowOf(void* window) { return *static_cast<NDX_Window*>(window); }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* window) {
        auto& events = EventsOf(window);
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        const std::string_view code = e->code;
        // Full screen is switched here: browsers allow it only while handling a key press.
        if (code == "F11" || (e->altKey && (code == "Enter" || code == "NumpadEnter"))) {
            if (down && !e->repeat) orvanta_page_toggle_full_screen();
            return true;
        }
        const int scanCode = ScanCodeOfBrowserCode(code);
        events.push_back({orvanta_page_made_event() ? Event::Kind::GamesKey : Event::Kind::Key, scanCode, down});
        // A key that types a control character types no text (its dispatch types it).
        if (down && !ControlCharacterOf(scanCode) && !e->ctrlKey && !e->metaKey && TypesOneCharacter(e->key))
            events.push_back({Event::Kind::Text, 0, 0, e->key});
        return KeepFromBrowser(code, *e, scanCode);
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* window) {
        auto& events = EventsOf(window);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            const auto [x, y] = PicturePoint(WindowOf(window), e->targetX, e->targetY);
            events.push_back({Event::Kind::Move, x, y});
            return false;
        }
        if (e->button != 0) return false;
        events.push_back({Event::Kind::Button, type == EMSCRIPTEN_EVENT_MOUSEDOWN});
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }

    // On screens with a pointer a tap is a click where the finger is; elsewhere the page's
    // buttons are the keys.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* window) {
        if (!static_cast<NDX_Window*>(window)->padPointer_) return true;
        auto& events = EventsOf(window);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const auto [x, y] = PicturePoint(WindowOf(window), t.targetX, t.targetY);
            events.push_back({Event::Kind::Move, x, y});
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) events.push_back({Event::Kind::Button, 1});
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
                events.push_back({Event::Kind::Button, 0});
            break;
        }
        return true;
    }

    // Keys let go while the page is in the background never arrive.
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* window) {
        static_cast<NDX_Window*>(window)->left_ = true;
        EventsOf(window).push_back({Event::Kind::ReleaseAll});
        return false;
    }
    // The browser leaves full screen by itself too (Esc, its own controls).
    static EM_BOOL OnFullScreen(int, const EmscriptenFullscreenChangeEvent* e, void* window) {
        static_cast<NDX_Window*>(window)->fullScreen_ = e->isFullscreen;
        return false;
    }
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* window) {
        if (!e->hidden) return false;
        static_cast<NDX_Window*>(window)->left_ = true;
        EventsOf(window).push_back({Event::Kind::ReleaseAll});
        return false;
    }
};

NDX_Window::NDX_Window() : platform_(std::make_unique<Platform>()) {}

NDX_Window::~NDX_Window() { emscripten_html5_remove_all_event_listeners(); }

// The page opens as it is: a browser goes full screen only at the player's own press, and the
// canvas's size is the page's.
bool NDX_Window::Create(const std::string& /*caption*/, bool /*windowed*/, int /*width*/, int /*height*/) {
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    fullScreen_ = false;
    orvanta_page_smooth(scaling_ == Scaling::Smooth);
    emscripten_set_keydown_callback(document, this, true, Platform::OnKey);
    emscripten_set_keyup_callback(document, this, true, Platform::OnKey);
    emscripten_set_mousemove_callback("#canvas", this, true, Platform::OnMouse);
    emscripten_set_mousedown_callback("#canvas", this, true, Platform::OnMouse);
    emscripten_set_mouseup_callback(document, this, true, Platform::OnMouse);
    emscripten_set_touchstart_callback("#canvas", this, true, Platform::OnTouch);
    emscripten_set_touchmove_callback("#canvas", this, true, Platform::OnTouch);
    emscripten_set_touchend_callback("#canvas", this, true, Platform::OnTouch);
    emscripten_set_touchcancel_callback("#canvas", this, true, Platform::OnTouch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Platform::OnBlur);
    emscripten_set_visibilitychange_callback(this, true, Platform::OnVisibility);
    emscripten_set_fullscreenchange_callback(document, this, true, Platform::OnFullScreen);
    return true;
}

void NDX_Window::Close() {}

// fullScreen_ follows the browser's report of the change.
void NDX_Window::ToggleFullScreen() { orvanta_page_toggle_full_screen(); }

void NDX_Window::SetScaling(Scaling scaling) {
    scaling_ = scaling;
    orvanta_page_smooth(scaling == Scaling::Smooth);
}

void NDX_Window::ProcessMessages(NDX_WindowEvents& handlers, NDX_Input& input) {
    BeginDispatch(handlers, input);
    while (!platform_->Events.empty()) {
        const Platform::Event e = std::move(platform_->Events.front());
        platform_->Events.pop_front();
        Dispatch(&e, handlers, input);
    }
    // The Gamepad API is read, not told: the pad's state is compared with the last one.
    Platform& p = *platform_;
    EmscriptenGamepadEvent pad{};
    bool connected = false;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        for (int i = 0, n = emscripten_get_num_gamepads(); i < n && !connected; ++i)
            connected = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
    }
    if (!connected) {
        if (p.PadConnected) OnPadRemoved(input);
        p.PadConnected = false;
        p.PadButtons = {};
        p.StickX = p.StickY = 0;
    } else {
        p.PadConnected = true;
        for (auto [index, button] : {std::pair{kPadSouth, PadButton::South}, std::pair{kPadStart, PadButton::Start},
                                     std::pair{kPadBack, PadButton::Back}, std::pair{kPadLeft, PadButton::Left},
                                     std::pair{kPadRight, PadButton::Right}, std::pair{kPadUp, PadButton::Up}}) {
            const bool down = index < pad.numButtons && pad.digitalButton[index];
            if (down != p.PadButtons[static_cast<std::size_t>(index)]) OnPadButton(button, down, input);
            p.PadButtons[static_cast<std::size_t>(index)] = down;
        }
        const auto axis = [&](int i) { return i < pad.numAxes ? static_cast<int>(pad.axis[i] * 32767) : 0; };
        if (axis(0) != p.StickX || axis(1) != p.StickY) OnPadStick(p.StickX = axis(0), p.StickY = axis(1), input);
    }
    MovePadPointer(handlers);
}

// The page calls no frame while it is hidden, and a step in the background costs little.
void NDX_Window::WaitMessages(NDX_WindowEvents& handlers, NDX_Input& input) { ProcessMessages(handlers, input); }

void NDX_Window::Dispatch(const void* event, NDX_WindowEvents& handlers, NDX_Input& input) {
    using Kind = Platform::Event::Kind;
    const auto& e = *static_cast<const Platform::Event*>(event);
    switch (e.Type) {
        case Kind::Key:
        case Kind::GamesKey: DispatchPlayersKey(e.A, e.A, e.B != 0, e.Type == Kind::GamesKey, handlers, input); break;
        case Kind::Button: input.SetButton(e.A != 0); break;
        case Kind::Move: PointerMovedTo(e.A, e.B, handlers); break;
        case Kind::Text: DispatchText(e.Text.c_str(), handlers); break;
        case Kind::ReleaseAll: ReleaseAll(input); break;
    }
}

void NDX_Window::ShowCursor(bool visible) { orvanta_page_show_cursor(visible); }

void NDX_Window::ShowMessage(const std::string& /*caption*/, const std::string& text, const NDX_Window* /*parent*/) {
    orvanta_page_message(text.c_str());
}

}  // namespace orvanta
