// The three power items, the powers they give, and the killers' shot.

#include <cmath>

#include "ItemArt.h"

namespace assetgen {

namespace {

// The triangle's lower corners lie almost exactly on the circle, since 0.92 and 0.4 give a
// distance of about 1.003 r, so the outline has no step. The tip is 2.3 r above the centre: for cy
// = 24 and r = 7.5 the drop spans y = 6.75 to 31.5.
Shape Drop(double cx, double cy, double r) {
    return Union(Circle(cx, cy, r),
                 Polygon({cx - r * 0.92, cy - r * 0.4, cx + r * 0.92, cy - r * 0.4, cx, cy - r * 2.3}));
}

// The outline is laid out around the origin, so scaling keeps it centred; the caller has to
// translate the painter to the place where the bolt belongs.
Shape BoltShape(double scale) {
    std::vector<double> xy = {-2, -10, 5, -10, 1, -2, 6, -2, -4, 11, -1, 1, -6, 1};
    for (double& v : xy) v *= scale;
    return Polygon(xy);
}

// The ellipse's centre is as far above base as its half-height, so the flame stands exactly on
// base. The tip is 3.1 r higher and lean moves it sideways: base 33 and r 8 put it at y = 8.2.
Shape FlameShape(double cx, double base, double r, double lean) {
    return Union(Ellipse(cx, base - r * 0.85, r, r * 0.85),
                 Polygon({cx - r, base - r * 0.9, cx + r, base - r * 0.9, cx + lean, base - r * 3.1}));
}

// A round badge so that power items read differently from bonuses.
void Badge(const Painter& p, Rgb glow) {
    // The face of radius 16.5 covers the middle of this disc and leaves a rim 2 units wide. The
    // symbol must be painted after the badge, or the face would hide it.
    p.Fill(Circle(20, 20, 18.5), Darker(glow, 0.25));
    p.Fill(Circle(20, 20, 16.5), Ball(20, 20, 16.5, 16.5, Hex(0x1E2450)));
    p.Fill(Ring(20, 20, 16.5, 15.2), Lighter(glow, 0.4));
}

void WaterItem(const Painter& p) {
    Badge(p, Hex(0x3AA8FF));
    p.Fill(Drop(20, 24, 7.5), Ball(19, 23, 9, 10, Hex(0x4AB4FF)));
    p.Fill(Ellipse(17, 24, 1.8, 3), Hex(0xE0F4FF));
}

void LightningItem(const Painter& p) {
    Badge(p, Hex(0xFFD830));
    // The gradient is given in the translated coordinates too: at scale 1.25 the bolt runs from y
    // = -12.5 to 13.75.
    p.Translated(20, 20).Fill(BoltShape(1.25), VerticalGradient(-12, Hex(0xFFFFC0), 14, Hex(0xFFB010)));
}

void FireItem(const Painter& p) {
    Badge(p, Hex(0xFF6A20));
    p.Fill(FlameShape(20, 33, 8, 1.5), VerticalGradient(8, Hex(0xFFB030), 33, Hex(0xE8300E)));
    // The inner flame leans slightly the other way, so it does not look like a mere smaller copy
    // of the outer one.
    p.Fill(FlameShape(20, 32, 4.6, -0.5), VerticalGradient(16, Hex(0xFFFFC0), 32, Hex(0xFFC838)));
}

}  // namespace

std::vector<ItemArt> PowerItemArt() { return {WaterItem, LightningItem, FireItem}; }

void DrawWater(const Painter& p) {
    // The shape is a bounding box plus an inside test. The wave has a period of 20, so it stands
    // at the same height and phase at x = 0 and x = 40 and the surface joins up when tiles sit
    // side by side.
    const Shape body = {{0, 4, 40, 40}, [](double x, double y) { return y > 9 + 2.2 * std::sin(x * Pi / 10); }};
    p.Fill(body, VerticalGradient(6, Hex(0x6AC8FF), 40, Hex(0x1A5AC8)));
    p.Fill({{0, 4, 40, 14},
            [](double x, double y) {
                // Must stay the same wave as in the body above, or the foam would leave the
                // surface. The crest is at most 11.2, so a strip 1.8 thick ends by y = 13, inside
                // the box that stops at 14.
                const double crest = 9 + 2.2 * std::sin(x * Pi / 10);
                return y > crest && y < crest + 1.8;
            }},
           Hex(0xE8F8FF));
    for (auto [x, y, r] : {std::tuple{9.0, 22.0, 1.8}, {27.0, 27.0, 1.4}, {17.0, 33.0, 1.1}, {33.0, 17.0, 1.0}})
        p.Fill(Ring(x, y, r + 0.7, r - 0.2), Hex(0xC8EEFF));
    for (double y : {19.0, 30.0}) p.Fill(Capsule(4 + y / 3, y, 14 + y / 3, y, 0.5), Hex(0x8AD4FF));
}

void DrawBolt(const Painter& p) {
    const double path[][2] = {{0.5, 20}, {9, 14}, {17, 25}, {26, 15}, {33, 22}, {39.5, 19}};
    // The wide glow of the whole path and its branches is finished before the thin bright cores
    // begin; otherwise the glow of one segment would cover the core of its neighbour at the joint.
    for (int i = 0; i < 5; ++i)
        p.Fill(Capsule(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 3.4), Hex(0x5A8AFF));
    // The two branches start at the path points (17, 25) and (9, 14), which are repeated here and
    // again for the cores; change them together.
    p.Fill(Capsule(17, 25, 21, 33, 1.6), Hex(0x5A8AFF));
    p.Fill(Capsule(9, 14, 12, 7, 1.6), Hex(0x5A8AFF));
    for (int i = 0; i < 5; ++i)
        p.Fill(Capsule(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 1.5), Hex(0xF4FAFF));
    p.Fill(Capsule(17, 25, 21, 33, 0.6), Hex(0xE0ECFF));
    p.Fill(Capsule(9, 14, 12, 7, 0.6), Hex(0xE0ECFF));
}

void DrawFire(const Painter& p, int frame) {
    // Frame 0 leans one way and any other value leans the other way. The small side flame changes
    // sides with it, and the middle layer leans against the outer one, so two frames are enough to
    // flicker.
    const double lean = frame == 0 ? 3 : -3;
    p.Fill(FlameShape(20, 39.5, 14, lean), VerticalGradient(0, Hex(0xFF8A20), 40, Hex(0xD8200A)));
    p.Fill(FlameShape(frame == 0 ? 9 : 31, 38, 5, frame == 0 ? -2 : 2), Hex(0xF0501A));
    p.Fill(FlameShape(20, 39, 9, -lean * 0.6), VerticalGradient(8, Hex(0xFFD040), 40, Hex(0xFF8A1A)));
    p.Fill(FlameShape(20, 38.5, 4.8, lean * 0.3), VerticalGradient(20, Hex(0xFFFFD0), 39, Hex(0xFFE060)));
}

void DrawShot(const Painter& p) {
    // Largest and darkest first, so that the smaller, brighter layers stay visible on top.
    p.Fill(Ellipse(20, 25, 7, 4.5), Hex(0xFF5A1A));
    p.Fill(Ellipse(20, 25, 4.8, 3.2), Hex(0xFFB030));
    p.Fill(Circle(20, 25, 2), Hex(0xFFFFE0));
}

}  // namespace assetgen
