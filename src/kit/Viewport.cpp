/*
 * Works out the rectangle the picture fills in an output, and maps output points back through such
 * a rectangle to picture pixels.
 */
#include "kit/Viewport.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

Viewport FitPicture(int pw, int ph, int ow, int oh) {
    if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0) return {};
    int w, h;
    // Compares ow / pw with oh / ph by cross-multiplying, in 64 bits against overflow. For 800 x
    // 600 in 1920 x 1080 the height limits: 1440 x 1080 at X 240.
    if (static_cast<long long>(ow) * ph <= static_cast<long long>(oh) * pw) {
        w = ow;
        h = static_cast<int>(static_cast<long long>(ow) * ph / pw);
    } else {
        h = oh;
        w = static_cast<int>(static_cast<long long>(oh) * pw / ph);
    }
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

Viewport FitWholeMultiple(int pw, int ph, int ow, int oh) {
    if (pw <= 0 || ph <= 0) return {};
    // The tighter direction decides: 1920 x 1080 allows 2 across but 1 down, so 1.
    const int multiple = std::min(ow / pw, oh / ph);
    if (multiple < 1) return FitPicture(pw, ph, ow, oh);
    const int w = pw * multiple, h = ph * multiple;
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

Viewport PictureViewport(Scaling scaling, int pw, int ph, int ow, int oh) {
    return scaling == Scaling::Integer ? FitWholeMultiple(pw, ph, ow, oh) : FitPicture(pw, ph, ow, oh);
}

void OutputToPicture(const Viewport& v, int pw, int ph, double ox, double oy, int& px, int& py) {
    if (v.Width <= 0 || v.Height <= 0) {
        px = py = 0;
        return;
    }
    px = static_cast<int>(std::floor((ox - v.X) * pw / v.Width));
    py = static_cast<int>(std::floor((oy - v.Y) * ph / v.Height));
    // The right edge itself maps to pw, one too far, hence the clamp; it needs pw and ph of at
    // least 1.
    px = std::clamp(px, 0, pw - 1);
    py = std::clamp(py, 0, ph - 1);
}

}  // namespace orvanta
