// images/other.bmp: six 100 x 75 icons side by side, one for each game the other-games
// screen describes, in the same order.

#include <cmath>

#include "BmpWriter.h"
#include "Pictures.h"

namespace assetgen {

namespace {

// The scenes draw in these units. They are doubles so that divisions such as y / IconHeight keep
// their fraction; the canvas sizes cast them to int.
constexpr double IconWidth = 100;
constexpr double IconHeight = 75;

// A firefly lights its way through a hedge maze past a sleeping owl.
void LanternKeeper(const Painter& p) {
    // Later fills cover earlier ones, so the scene is painted from back to front, starting with a
    // background over the whole icon.
    p.Fill(Rect(0, 0, IconWidth, IconHeight), Hex(0x0E1A24));
    const Rgb hedge = Hex(0x1E4A2A);
    // The entries are left, top, right and bottom. The first one names std::tuple to fix the
    // element type for the plain braces after it.
    for (auto [x0, y0, x1, y1] : {std::tuple{0.0, 0.0, 100.0, 10.0},
                                  {0.0, 65.0, 100.0, 75.0},
                                  {20.0, 10.0, 30.0, 45.0},
                                  {48.0, 30.0, 58.0, 65.0},
                                  {58.0, 30.0, 80.0, 40.0},
                                  {80.0, 10.0, 90.0, 40.0}})
        p.Fill(RoundRect(x0, y0, x1, y1, 3), VerticalGradient(y0, Lighter(hedge, 0.15), y1, Darker(hedge, 0.3)));
    // The glow fades with distance from the firefly: 0.45 at the centre, 0.225 at 6 units and 0 at
    // 12. The max keeps the strength from going negative at the rim.
    p.Fill(Circle(38, 28, 12), Solid(Hex(0xFFE070)),
           [](double x, double y) { return 0.45 * std::max(0.0, 1 - std::hypot(x - 38, y - 28) / 12); });
    p.Fill(Ellipse(38, 28, 3, 2), Hex(0xFFF6B0));
    p.Fill(Ellipse(35.5, 25.5, 2.5, 1.4), Hex(0xB8D8FF));
    p.Fill(Ellipse(70, 54, 9, 10), Ball(70, 53, 9, 10, Hex(0x8A6A4A)));
    p.Fill(Ellipse(70, 57, 5.5, 6), Hex(0xD8C0A0));
    // Each closed eye is a flat stroke 4 units long, and the pair lies evenly around the owl's
    // middle at x = 70.
    for (double ex : {66.5, 73.5}) p.Fill(Capsule(ex - 2, 50, ex + 2, 50, 0.7), Hex(0x2A1A10));
    p.Fill(Polygon({68.5, 52, 71.5, 52, 70, 55}), Hex(0xF0A030));
    p.Fill(Polygon({62, 45, 64, 40, 66, 45}), Hex(0x8A6A4A));
    p.Fill(Polygon({74, 45, 76, 40, 78, 45}), Hex(0x8A6A4A));
    p.Fill(Polygon({82, 40, 87, 40, 82, 44, 87, 44}), Hex(0xC8D8FF));
}

// A snail crosses a garden wall, spring on one side and autumn on the other.
void MossRunner(const Painter& p) {
    p.Fill(Rect(0, 0, 50, IconHeight), VerticalGradient(0, Hex(0x8AD0FF), 75, Hex(0xD8F0FF)));
    p.Fill(Rect(50, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0xF0A060), 75, Hex(0xFFE0B0)));
    for (int row = 0; row < 3; ++row)
        for (int col = -1; col < 6; ++col) {
            // Odd rows shift by half a brick, 10 units. Column -1 fills the gap this opens at the
            // left: in row 1 it starts at x = -10 and reaches to 10.
            const double x = col * 20 + (row % 2 ? 10 : 0), y = 45 + row * 10;
            // A brick is drawn 1 unit smaller on each side, so joints 2 units wide show the
            // background. Its column and row feed Hash, which gives the whole brick one shade.
            p.Fill(Rect(x + 1, y + 1, x + 19, y + 9), Mix(Hex(0xB06A4A), Hex(0x8A4A3A), Hash(col, row, 621)));
        }
    // The grass and the fallen leaves on the wall come after the bricks and hide the top unit of
    // the first row.
    p.Fill(Rect(0, 42, 50, 46), Hex(0x4AA03A));
    p.Fill(Rect(50, 42, IconWidth, 46), Hex(0xC8782A));
    p.Fill(Ellipse(44, 40, 14, 3.5), Ball(44, 39, 14, 4, Hex(0xD8C08A)));
    p.Fill(Capsule(33, 38, 30, 30, 1), Hex(0xD8C08A));
    p.Fill(Capsule(35, 38, 35, 30, 1), Hex(0xD8C08A));
    // The shell is painted after the body and the horns, so it covers the part of the body beneath
    // it.
    p.Fill(Circle(48, 30, 10), Ball(48, 29, 10, 10, Hex(0xE07A3A)));
    p.Fill(Ring(48, 30, 6.5, 5.3), Hex(0x8A3A1A));
    p.Fill(Ring(48, 30, 3, 1.9), Hex(0x8A3A1A));
    for (auto [x, y] : {std::pair{12.0, 15.0}, {25.0, 8.0}}) p.Fill(Ellipse(x, y, 4, 2.2), Hex(0x5AC84A));
    for (auto [x, y] : {std::pair{75.0, 14.0}, {88.0, 24.0}}) p.Fill(Ellipse(x, y, 4, 2.2), Hex(0xE85A1A));
}

// Wind-up tin boats racing the tide into harbour.
void ClockworkHarbour(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0xFFD8A0), 40, Hex(0xF0A878)));
    p.Fill(Rect(70, 22, IconWidth, 50), Hex(0x7A5A4A));
    p.Fill(Rect(74, 14, 82, 22), Hex(0x5A4A44));
    // The sea is a custom shape: a bounding box and a test for points inside it. The waterline
    // swings between y = 42 and 46, so the box must begin above 42 or the crests would be cut off;
    // it begins at 36. One wave is 2 * Pi / 0.3, about 21 units, long.
    p.Fill({{0, 36, 100, 75}, [](double x, double y) { return y > 44 + 2 * std::sin(x * 0.3); }},
           VerticalGradient(40, Hex(0x3A8AD0), 75, Hex(0x1A3A7A)));
    // The hull comes after the sea and reaches down to y = 50, so the boat lies in front of the
    // waterline.
    p.Fill(Polygon({22, 40, 58, 40, 52, 50, 28, 50}), VerticalGradient(40, Hex(0xD8E0E8), 50, Hex(0x7A8696)));
    p.Fill(Rect(34, 31, 46, 40), Hex(0xC83A3A));
    p.Fill(Rect(36, 33, 39, 36), Hex(0xFFF0C0));
    p.Fill(Capsule(40, 31, 40, 24, 0.8), Hex(0xB8A060));
    // The two wings of the key sit 3.5 units either side of its shaft at x = 40.
    p.Fill(Ellipse(36.5, 23, 3, 2), Hex(0xE8C860));
    p.Fill(Ellipse(43.5, 23, 3, 2), Hex(0xE8C860));
    for (double x : {10.0, 64.0, 86.0}) p.Fill(Capsule(x, 58, x + 8, 58, 0.7), Hex(0xA8D8FF));
}

// A miner on a tiny planet digging for falling comets.
void StarMiner(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), [](double x, double y) {
        Rgb c = Mix(Hex(0x0A0C2A), Hex(0x1A1448), y / IconHeight);
        // The sky is divided into squares of 4 units, and Hash decides for each square whether it
        // holds a star. The star is a dot of radius 0.7 at the centre: square (2, 1) has its
        // centre at (10, 6).
        const int sx = int(x / 4), sy = int(y / 4);
        if (Hash(sx, sy, 601) > 0.94 && std::hypot(x - sx * 4 - 2, y - sy * 4 - 2) < 0.7) c = Hex(0xE8E8FF);
        return c;
    });
    for (auto [x, y] : {std::pair{20.0, 18.0}, {78.0, 10.0}}) {
        // The tail runs up and to the right from the head, which is painted second and covers the
        // tail's lower end.
        p.Fill(Capsule(x, y, x + 14, y - 8, 2), Hex(0x5AA8FF));
        p.Fill(Circle(x, y, 3), Ball(x, y, 3, 3, Hex(0xFFF0B0)));
    }
    // The centre lies below the icon's bottom edge at 75, so only the upper cap shows. Its top is
    // at 78 - 30 = 48, exactly where the miner's body ends.
    p.Fill(Circle(50, 78, 30), Ball(50, 74, 30, 30, Hex(0x9A7A5A)));
    p.Fill(Circle(38, 60, 3), Darker(Hex(0x9A7A5A), 0.3));
    p.Fill(Circle(64, 64, 2.5), Darker(Hex(0x9A7A5A), 0.3));
    p.Fill(RoundRect(47, 36, 55, 48, 2), Hex(0xE8C040));
    p.Fill(Circle(51, 33, 4), Hex(0xF0D0B0));
    // Cutting away everything below y = 32 leaves the upper half of the disc as a helmet, painted
    // over the head.
    p.Fill(Minus(Circle(51, 32, 4.6), Rect(40, 32, 60, 40)), Hex(0xF0A020));
    p.Fill(Capsule(55, 40, 62, 32, 0.8), Hex(0x8A5A3A));
    p.Fill(Polygon({58, 29, 66, 31, 64, 34}), Hex(0xC8CCD8));
}

// A folded paper knight before a castle of origami.
void PaperKnights(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0xC8E0F0), 75, Hex(0xF0E8D8)));
    const Rgb paper = Hex(0xF8F6F0), fold = Hex(0xD0CCC4);
    p.Fill(Rect(44, 26, 92, 66), paper);
    p.Fill(Polygon({68, 26, 92, 26, 92, 66}), fold);
    // The towers are 12 wide, so the second one ends at 80 + 12 = 92, flush with the wall's right
    // edge.
    for (double x : {44.0, 80.0}) {
        p.Fill(Rect(x, 14, x + 12, 66), paper);
        p.Fill(Polygon({x, 14, x + 6, 4, x + 12, 14}), Hex(0xE86A5A));
        // The darker triangle covers the right half of the roof, which makes the line at x + 6
        // look like a crease.
        p.Fill(Polygon({x + 6, 4, x + 12, 14, x + 6, 14}), Hex(0xC04A3A));
    }
    p.Fill(RoundRect(62, 48, 74, 66, 5), Hex(0x8A9AB0));
    p.Fill(Rect(0, 66, IconWidth, IconHeight), Hex(0x8AC87A));
    p.Fill(Polygon({14, 66, 22, 36, 30, 66}), Hex(0x8AB4F0));
    p.Fill(Polygon({22, 36, 30, 66, 22, 66}), Hex(0x5A84C8));
    p.Fill(Polygon({16, 36, 22, 26, 28, 36}), Hex(0xC8CCD8));
    p.Fill(Rect(18, 31, 26, 33), Hex(0x2A2A3A));
    p.Fill(Polygon({28, 44, 40, 30, 42, 32, 30, 46}), Hex(0xC8CCD8));
}

// Bread baking on a glacier under a low sun.
void FrostBaker(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0x6AB0E8), 75, Hex(0xD8F0FF)));
    p.Fill(Circle(82, 16, 9), Hex(0xFFE890));
    // The points follow the ridge from left to right and then return along the bottom edge, so the
    // ice fills everything below the ridge.
    p.Fill(Polygon({0, 50, 18, 30, 34, 42, 56, 24, 80, 40, 100, 32, 100, 75, 0, 75}),
           VerticalGradient(24, Hex(0xFFFFFF), 75, Hex(0xA8D4F0)));
    p.Fill(Polygon({56, 24, 62, 38, 50, 34}), Hex(0xD8EEFF));
    p.Fill(RoundRect(26, 42, 62, 64, 4), Hex(0x8A8C98));
    p.Fill(RoundRect(31, 48, 57, 62, 3), Hex(0x2A1A14));
    p.Fill(Ellipse(44, 56, 9, 4.5), Ball(44, 54, 9, 5, Hex(0xD8943A)));
    for (double x : {40.0, 44.0, 48.0}) p.Fill(Capsule(x - 1, 53, x + 1, 55, 0.4), Hex(0xF0C87A));
    // The two puffs of smoke share the point (54, 36), which joins them into one bent plume; both
    // are partly transparent.
    p.Fill(Capsule(52, 42, 54, 36, 1.4), Hex(0xB8B8C0), 0.7);
    p.Fill(Capsule(54, 36, 52, 30, 1.1), Hex(0xD8D8E0), 0.6);
}

}  // namespace

void WriteOtherGamesPicture(const std::filesystem::path& images) {
    using Scene = void (*)(const Painter&);
    // The position in this array is the position in the strip, so the order must stay that of the
    // screen. The count of six appears again in the strip width and in the loop.
    const Scene scenes[] = {LanternKeeper, MossRunner, ClockworkHarbour, StarMiner, PaperKnights, FrostBaker};
    Canvas strip(int(IconWidth) * 6, int(IconHeight));
    for (int i = 0; i < 6; ++i) {
        // The frame is painted in the same rendering after the scene and hides its outer 4 units,
        // so what matters in a scene has to lie inside them.
        const Canvas icon = Render(int(IconWidth), int(IconHeight), 3, [&](const Painter& p) {
            scenes[i](p);
            // a bevelled frame
            p.Fill(Minus(Rect(0, 0, IconWidth, IconHeight), Rect(3, 3, IconWidth - 3, IconHeight - 3)),
                   VerticalGradient(0, Hex(0xFFE08A), IconHeight, Hex(0x9A5A18)));
            p.Fill(Minus(Rect(3, 3, IconWidth - 3, IconHeight - 3), Rect(4, 4, IconWidth - 4, IconHeight - 4)),
                   Hex(0x3A2010));
        });
        strip.Paste(icon, i * int(IconWidth), 0);
    }
    WriteBmp(images / "other.bmp", strip, ColourKey::None);
}

}  // namespace assetgen
