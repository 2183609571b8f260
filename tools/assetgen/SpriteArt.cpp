/*
 * Paints a dragon and a bubble as stacks of filled shapes; later fills cover earlier ones, so the
 * order of the calls decides what lies in front. The dragon's pose and palette depend only on the
 * look passed in. The bubble is built from concentric rings, and enclosing something tints the
 * area first, then draws the same bubble on top.
 */
#include "SpriteArt.h"

#include <cmath>

namespace assetgen {

namespace {

Shape Wedge(double cx, double cy, double from, double to, double r) {
    return {{cx - r, cy - r, cx + r, cy + r}, [=](double x, double y) {
                double a = std::atan2(y - cy, x - cx);
                // atan2 gives -Pi..Pi, so an angle below the start moves up one turn before the
                // test. With y growing downwards, a point up and to the left has -0.75 Pi, becomes
                // 1.25 Pi and falls inside 1.02 Pi..1.42 Pi.
                if (a < from) a += 2 * Pi;
                return a >= from && a <= to;
            }};
}

// These colours bypass the fade, so the eye keeps its contrast on a washed-out dragon.
void DragonEye(const Painter& p, const DragonLook& look) {
    p.Fill(Ellipse(28, 11, 3.4, 3.9), Hex(0xFFFFFF));
    if (look.dizzy) {
        p.Fill(Capsule(26.4, 9.2, 30, 12.8, 0.6), Hex(0x283040));
        p.Fill(Capsule(26.4, 12.8, 30, 9.2, 0.6), Hex(0x283040));
        return;
    }
    p.Fill(Ellipse(29.4, 11.6, 1.8, 2.5), Hex(0x1C2838));
    p.Fill(Circle(29, 10.4, 0.8), Hex(0xFFFFFF));
}

}  // namespace

void DrawDragon(const Painter& base, const DragonLook& look) {
    auto tone = [&](std::uint32_t hex) { return Mix(Hex(hex), Hex(0xC8D8F0), look.fade); };
    const Rgb green = tone(0x5CCC40), belly = tone(0xF8E08A), spike = tone(0xFF9A34), foot = tone(0x3E9A30);
    const double s = std::sin(look.phase);
    // The body rises twice per walk cycle while the feet use the unmoved base. At phase Pi / 2 the
    // body is 0.8 higher, the rear foot 2.6 forward and 1.5 up, the front foot 2.6 back on the
    // ground.
    const Painter p = base.Translated(0, -0.8 * std::abs(s));

    // tail, curling up behind
    p.Fill(Capsule(12, 31, 6, 30.5, 4.2), Ball(18, 27, 14, 12, green));
    p.Fill(Capsule(6, 30.5, 3, 26, 3.1), Ball(18, 27, 16, 12, green));
    p.Fill(Capsule(3, 26, 2.8, 21.5, 2.1), Ball(18, 27, 16, 12, green));
    p.Fill(Polygon({0.6, 17, 5, 21.5, 1, 23.5}), spike);
    // feet move against each other
    base.Fill(Ellipse(13 + 2.6 * s, 36.6 - 1.5 * std::max(0.0, s), 4.6, 3), Ball(13, 35, 5, 3.5, foot));
    // wing
    const double flap = 1.2 * std::sin(look.phase * 2);
    p.Fill(Polygon({12, 21, 4, 11 - flap, 8, 12.5 - flap, 8.5, 8 - flap, 13, 12.5, 16, 19}), tone(0x9CE8C8));
    p.Fill(Capsule(12, 21, 8.5, 8 - flap, 0.7), tone(0x3E9A6A));
    // back spikes
    for (int i = 0; i < 3; ++i) {
        const double x = 9.5 + i * 3.2, y = 21.5 - i * 2;
        p.Fill(Polygon({x - 1.8, y + 1.5, x - 0.6, y - 2.6, x + 1.8, y + 0.4}), spike);
    }
    p.Fill(Ellipse(18.5, 27, 10.5, 9.5), Ball(18.5, 27, 10.5, 9.5, green));
    p.Fill(Ellipse(22, 29.5, 6.2, 6.4), Ball(22, 29.5, 6.2, 6.4, belly));
    for (double y : {27.0, 30.0, 33.0}) p.Fill(Capsule(18.5, y, 25, y, 0.35), Darker(belly, 0.2));
    // Comes after the body and so lies in front of it; the other foot was filled earlier and is
    // partly hidden.
    base.Fill(Ellipse(24 - 2.6 * s, 36.6 - 1.5 * std::max(0.0, -s), 4.6, 3), Ball(24, 35, 5, 3.5, foot));
    p.Fill(Ellipse(27.5, 27.5, 3.2, 2.4), Ball(27.5, 27, 3.2, 2.4, green));
    // head
    p.Fill(Polygon({19.5, 7, 21.5, 0.6, 24, 5.5}), tone(0xFFF0C0));
    p.Fill(Polygon({24.5, 5, 27.8, 0.4, 29, 6}), tone(0xFFF0C0));
    p.Fill(Circle(25, 14, 9.5), Ball(25, 14, 9.5, 9.5, green));
    p.Fill(Ellipse(32.5, 17.5, 6.2, 4.8), Ball(32, 16.5, 6.2, 4.8, Lighter(green, 0.2)));
    p.Fill(Ellipse(36.2, 15.6, 0.9, 0.7), Darker(green, 0.6));
    p.Fill(Capsule(30, 20.6, 36.4, 19.6, 0.55), Darker(green, 0.65));
    p.Fill(Ellipse(27.6, 19.2, 1.9, 1.2), tone(0xFF9AA0), 0.6);
    DragonEye(p, look);
}

void DrawBubble(const Painter& p, double cx, double cy, double r) {
    // the rim shimmers from cyan through lilac as a soap film does
    p.Fill(Ring(cx, cy, r, r - 2.3), [=](double x, double y) {
        const double a = std::atan2(y - cy, x - cx);
        const Rgb sheen = Mix(Hex(0x8CE8FF), Hex(0xE8B4FF), 0.5 + 0.5 * std::sin(a * 2 + 0.6));
        // White peaks at half strength where a is -3 Pi / 4, the upper left, and is absent from
        // the opposite half.
        return Mix(sheen, Hex(0xFFFFFF), std::max(0.0, -std::sin(a + Pi / 4)) * 0.5);
    });
    p.Fill(Ring(cx, cy, r - 2.3, r - 3.2), Hex(0x3A7AB4));
    p.Fill(Intersect(Ring(cx, cy, r - 4, r - 6.2), Wedge(cx, cy, Pi * 1.02, Pi * 1.42, r)), Hex(0xFFFFFF));
    p.Fill(Circle(cx - r * 0.22, cy - r * 0.62, r * 0.1), Hex(0xFFFFFF));
    p.Fill(Intersect(Ring(cx, cy, r - 4, r - 5.2), Wedge(cx, cy, Pi * 0.12, Pi * 0.38, r)), Hex(0xB8ECFF));
}

void EncloseInBubble(const Painter& p, double cx, double cy, double r) {
    p.Tint(Circle(cx, cy, r), Hex(0xA8E4FF), 0.3);
    DrawBubble(p, cx, cy, r);
}

}  // namespace assetgen
