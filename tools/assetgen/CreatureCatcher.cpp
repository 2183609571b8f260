/*
 * Paints one still pose from back to front: pole and net, cloak and folds, dark face with glowing
 * eyes, then sleeve and hand. Later fills cover earlier ones, so the order of calls puts the hand
 * over the pole.
 */
#include <cmath>

#include "CreatureParts.h"

namespace assetgen {

void DrawCatcher(const Painter& p) {
    const Rgb mist = Hex(0xDCD8FF), shadow = Hex(0x6A5AAA);
    // net on a pole, held out in front
    p.Fill(Capsule(10, 25, 6, 13, 0.8), Hex(0x8A6A4A));
    const Shape hoop = Ellipse(5.5, 8.5, 5, 6);
    // Steps of 3.2 give three pairs of crossed strands, and clipping to hoop cuts off the ends
    // that run past it.
    for (int i = -1; i <= 1; ++i) {
        p.Fill(Intersect(Capsule(5.5 + i * 3.2 - 6, 2, 5.5 + i * 3.2 + 6, 15, 0.3), hoop), Hex(0xE8E0C8));
        p.Fill(Intersect(Capsule(5.5 + i * 3.2 + 6, 2, 5.5 + i * 3.2 - 6, 15, 0.3), hoop), Hex(0xE8E0C8));
    }
    p.Fill(Minus(hoop, Ellipse(5.5, 8.5, 3.9, 4.9)), Hex(0xC8A060));
    // cloak with a ragged hem
    const Shape hem = {{0, 28, 40, 40}, [](double x, double y) { return y > 34.5 + 3 * std::sin(x * 1.1); }};
    // Taking the wave away leaves a lower edge between y = 31.5 and 37.5, clear of the ground
    // line.
    const Shape cloak =
        Minus(Polygon({26, 0.5, 31, 5, 34.5, 13, 35.5, 24, 36, 39.5, 8.5, 39.5, 9, 24, 11, 12, 16, 5}), hem);
    p.Fill(cloak, VerticalGradient(2, mist, 38, shadow));
    p.Fill(Capsule(30, 12, 33, 33, 0.6), Darker(mist, 0.25));
    p.Fill(Capsule(24, 22, 25, 34, 0.5), Darker(mist, 0.2));
    p.Fill(Ellipse(16.5, 15, 5.6, 6.6), Hex(0x241A3A));
    p.Fill(Ellipse(13.5, 14.5, 1.6, 1.1), Hex(0x9AFFFF));
    p.Fill(Ellipse(18, 14, 1.6, 1.1), Hex(0x9AFFFF));
    p.Fill(Ellipse(13.5, 14.5, 0.7, 0.5), Hex(0xFFFFFF));
    p.Fill(Ellipse(18, 14, 0.7, 0.5), Hex(0xFFFFFF));
    // sleeve and bony hand on the pole
    p.Fill(Capsule(24, 22, 13, 25, 2.6), VerticalGradient(18, Lighter(mist, 0.1), 28, Darker(mist, 0.2)));
    p.Fill(Circle(10.5, 25, 2.2), Hex(0xF0ECE0));
}

}  // namespace assetgen
