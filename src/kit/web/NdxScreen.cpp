#include "kit/NdxScreen.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>

#include "kit/BitmapFile.h"
#include "kit/NdxWindow.h"
#include "kit/Viewport.h"
#include "kit/web/WebPage.h"

namespace orvanta {

// The page's canvas shows every display's frames, a headless one's too: test runs are
// watched there.
struct NDX_Screen::Output {
    const NDX_Window* Window = nullptr;  // none when headless: the picture as large as fits

    // The picture on the canvas the window's way of scaling, in its proportions, with black bars.
    void Show(const NDX_Surface& picture) {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int width = static_cast<int>(std::lround(cssWidth * ratio));
        const int height = static_cast<int>(std::lround(cssHeight * ratio));
        const Viewport v = Window ? Window->PictureViewport(width, height)
                                  : FitPicture(picture.Width(), picture.Height(), width, height);
        orvanta_page_present(picture.Pixels(), picture.Width(), picture.Height(), width, height, v.X, v.Y, v.Width,
                             v.Height);
    }
};

namespace {

// The display the page shows, the frames shown so far, and what the last display left when it
// was closed, for the page to read after the game has stopped.
NDX_Screen* shownDisplay = nullptr;
int framesShown = 0;
std::string lastState, lastPicture;
// Puts the shown display's last frame on the canvas.
std::function<void()> presentShown;

std::string PictureOf(const NDX_Surface& surface) {
    return EncodeBitmap24(surface.Pixels(), surface.Width(), surface.Height());
}

}  // namespace

NDX_Screen::NDX_Screen() = default;

NDX_Screen::~NDX_Screen() { DestroyDisplay(); }

bool NDX_Screen::CreateDisplay(NDX_Window* window, int width, int height, int /*bitsPerPixel*/,
                               const std::string& dataFolder) {
    BackBuffer.Create(width, height);
    text_.Open(TextPointSize, dataFolder);
    output_ = std::make_unique<Output>();
    output_->Window = window;
    shownDisplay = this;
    presentShown = [this] { output_->Show(BackBuffer); };
    return true;
}

void NDX_Screen::DestroyDisplay() {
    if (output_ && shownDisplay == this) {
        // The picture of the last frame stays, and the page can still read it.
        output_->Show(BackBuffer);
        lastState = DescribeFrame();
        lastPicture = PictureOf(BackBuffer);
        shownDisplay = nullptr;
        presentShown = nullptr;
    }
    output_.reset();
    text_.Close();
}

// The page paces the frames and shows the last one it ran (orvanta_present).
void NDX_Screen::WaitForFrame() {}

void NDX_Screen::Flip() {
    if (output_) ++framesShown;
}

}  // namespace orvanta

// What the page's window.orvanta reads: frames run, the last frame's state line and picture.
extern "C" {

EMSCRIPTEN_KEEPALIVE int orvanta_frames() { return orvanta::framesShown; }

EMSCRIPTEN_KEEPALIVE void orvanta_present() {
    if (orvanta::presentShown) orvanta::presentShown();
}

EMSCRIPTEN_KEEPALIVE const char* orvanta_state() {
    static std::string state;
    state = orvanta::shownDisplay ? orvanta::shownDisplay->DescribeFrame() : orvanta::lastState;
    return state.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orvanta_screenshot(int* length) {
    static std::string picture;
    picture = orvanta::shownDisplay ? orvanta::PictureOf(orvanta::shownDisplay->BackBuffer) : orvanta::lastPicture;
    *length = static_cast<int>(picture.size());
    return picture.data();
}
}
