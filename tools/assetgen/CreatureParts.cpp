/*
 * Builds eyes, feet, guns and teeth from fills placed relative to the caller's coordinates. No
 * state is kept: the painter passed in decides where a part lands, so a shifted painter carries it
 * along with the body.
 */
#include "CreatureParts.h"

#include <cmath>

namespace assetgen {

void DrawEye(const Painter& p, double x, double y, double rx, double ry, bool angry, Rgb iris) {
    p.Fill(Ellipse(x, y, rx, ry), Hex(0xFFFFFF));
    p.Fill(Ellipse(x - rx * 0.35, y + ry * 0.1, rx * 0.55, ry * 0.62), iris);
    p.Fill(Circle(x - rx * 0.45, y - ry * 0.25, std::max(0.5, rx * 0.2)), Hex(0xFFFFFF));
    if (angry) {
        // The floor of 0.9 keeps the brow from thinning out on small eyes; ry = 2 would otherwise
        // give 0.7.
        const double t = std::max(0.9, ry * 0.35);
        p.Fill(Polygon({x - rx - 1, y - ry * 0.15, x + rx + 1, y - ry - 1.2, x + rx + 1, y - ry - 1.2 - t, x - rx - 1,
                        y - ry * 0.15 - t}),
               Hex(0x2A1A20));
    }
}

void DrawFeet(const Painter& p, double phase, double backX, double frontX, double y, double rx, double ry, Rgb colour) {
    // One sine drives both feet: at s = 1 the back foot is 2.2 to the right and 1.4 up while the
    // front foot is 2.2 to the left and on the ground.
    const double s = std::sin(phase);
    p.Fill(Ellipse(backX + 2.2 * s, y - 1.4 * std::max(0.0, s), rx, ry),
           Ball(backX, y - ry, rx, ry * 1.4, Darker(colour, 0.15)));
    p.Fill(Ellipse(frontX - 2.2 * s, y - 1.4 * std::max(0.0, -s), rx, ry), Ball(frontX, y - ry, rx, ry * 1.4, colour));
}

void DrawBlaster(const Painter& p, double x, double y, Rgb metal, Rgb light) {
    p.Fill(Polygon({x - 1, y + 1, x + 2.5, y + 1, x + 4, y + 6, x + 1, y + 6.5}), Darker(metal, 0.35));
    p.Fill(RoundRect(x - 12, y - 1.5, x - 2, y + 1.5, 1),
           VerticalGradient(y - 1.5, Lighter(metal, 0.4), y + 1.5, Darker(metal, 0.4)));
    p.Fill(RoundRect(x - 5, y - 3, x + 3.5, y + 2.2, 1.5),
           VerticalGradient(y - 3, Lighter(metal, 0.3), y + 2.2, Darker(metal, 0.3)));
    p.Fill(Rect(x - 13, y - 2.2, x - 11.2, y + 2.2), Darker(metal, 0.2));
    p.Fill(Circle(x - 1, y - 0.6, 1), light);
}

void DrawFangs(const Painter& p, double x0, double x1, double y, int count, double length) {
    // Teeth stand edge to edge: 10 to 16 with count 2 gives bases 3 wide.
    const double w = (x1 - x0) / count;
    for (int i = 0; i < count; ++i) {
        const double a = x0 + i * w;
        p.Fill(Polygon({a, y - 0.3, a + w, y - 0.3, a + w / 2, y + length}), Hex(0xFFFCEC));
    }
}

}  // namespace assetgen
