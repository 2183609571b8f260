// The ten bonuses: fruit first, then sweets, coins, gems and crowned treasure.

#include <cmath>

#include "ItemArt.h"

namespace assetgen {

namespace {

// Shared by the coins, the crown and the treasure chest, so a change of tone here shows in three
// items.
const Rgb Gold = Hex(0xF8C438);

// (x, y) is where the leaf joins its stalk. The ellipse is centred 4 units along from it with a
// half-length of 4.2, so its near end just overlaps the joint.
void Leaf(const Painter& p, double x, double y, double angle) {
    p.Rotated(angle, x, y).Fill(Ellipse(x + 4, y, 4.2, 2), Ball(x + 4, y - 0.5, 4.2, 2, Hex(0x4CB43A)));
}

// Both stalks end at (21, 9), the point where the leaf is attached. They are painted before the
// fruit so that the cherries cover their lower ends.
void Cherries(const Painter& p) {
    p.Fill(Capsule(14, 27, 21, 9, 0.8), Hex(0x4A8A2A));
    p.Fill(Capsule(27, 28, 21, 9, 0.8), Hex(0x4A8A2A));
    Leaf(p, 21, 9, -0.3);
    p.Fill(Circle(13, 29, 7), Ball(13, 29, 7, 7, Hex(0xE0202E)));
    p.Fill(Circle(27, 30, 7), Ball(27, 30, 7, 7, Hex(0xD01828)));
}

void Apple(const Painter& p) {
    // The two circles sit 9 apart and cross at about y = 15, which leaves the dimple at the top.
    // Filling their union in one go gives both halves a single shading with no seam.
    p.Fill(Union(Circle(15.5, 25, 11), Circle(24.5, 25, 11)), Ball(20, 24, 15, 13, Hex(0x7CD03A)));
    p.Fill(Ellipse(20, 14.5, 3, 1.5), Hex(0x4A7A20));
    p.Fill(Capsule(20, 15, 21.5, 7.5, 0.9), Hex(0x6A4A2A));
    Leaf(p, 21.5, 9.5, -0.5);
}

void Strawberry(const Painter& p) {
    // The triangle's top edge runs along the ellipse's widest line, y = 21, from 7.5 to 32.5
    // against the ellipse's 7 to 33, so the sides run on smoothly to the tip.
    const Shape berry = Union(Ellipse(20, 21, 13, 9), Polygon({7.5, 21, 32.5, 21, 20, 37}));
    p.Fill(berry, Ball(19, 22, 14, 14, Hex(0xF0303C)));
    for (int i = 0; i < 9; ++i) {
        // Three rows of three seeds, with the middle row shifted by 4: x is 10, 18, 26, then 14,
        // 22, 30, then 10, 18, 26 again, at y = 19, 24.5 and 30.
        const double x = 12 + (i % 3) * 8 + (i / 3 % 2) * 4 - 2, y = 19 + (i / 3) * 5.5;
        // The grid is wider than the tip. At y = 30 the berry spans about 14.5 to 25.5, so of that
        // row the seed at x = 18 alone is drawn.
        if (berry.inside(x, y)) p.Fill(Ellipse(x, y, 0.8, 1.1), Hex(0xFFE890));
    }
    for (int i = 0; i < 5; ++i) {
        // The angles run from 1.05 to 1.95 Pi, where the sine is negative, so the leaves fan out
        // upwards from (20, 13). The middle one, at 1.5 Pi, ends at (20, 9).
        const double a = Pi * (1.05 + i * 0.225);
        p.Fill(Capsule(20, 13, 20 + 7 * std::cos(a), 13 - 4 * std::sin(a) * -1, 1.3), Hex(0x3CA030));
    }
}

void Melon(const Painter& p) {
    // The rectangle removes everything above y = 13 and leaves the lower part of the disc. The two
    // inner layers use the same centre and the same cut, so the radii 19, 17 and 15.5 give a green
    // rind 2 wide and a pale one 1.5 wide.
    const Shape slice = Minus(Circle(20, 12, 19), Rect(0, -10, 40, 13));
    p.Fill(slice, Hex(0x2E8A2E));
    p.Fill(Minus(Circle(20, 12, 17), Rect(0, -10, 40, 13)), Hex(0xD8F0B0));
    const Shape flesh = Minus(Circle(20, 12, 15.5), Rect(0, -10, 40, 13));
    p.Fill(flesh, VerticalGradient(13, Hex(0xFF5A6A), 27, Hex(0xE82A44)));
    // The first entry names std::pair and thereby fixes the element type; the plain braces after
    // it are converted to that type.
    for (auto [x, y] : {std::pair{12.0, 16.0}, {20.0, 18.0}, {28.0, 16.0}, {16.0, 22.0}, {24.0, 22.0}})
        p.Fill(Ellipse(x, y, 0.9, 1.4), Hex(0x2A1A1A));
}

void Cupcake(const Painter& p) {
    p.Fill(Polygon({9, 23, 31, 23, 28, 37, 12, 37}), HorizontalGradient(9, Hex(0xF0A0C8), 31, Hex(0xB85A90)));
    // The pleats run from x = 12.5 to 27.9, inside the narrow bottom edge of 12 to 28, so they
    // need no clipping to the tapered case.
    for (int i = 0; i < 5; ++i) p.Fill(Rect(12.5 + i * 3.6, 24, 13.5 + i * 3.6, 36.5), Hex(0xA04A7A));
    // Painted after the case because the icing reaches down to y = 26.5 in the middle and hides
    // the tops of the pleats.
    p.Fill(Union(Ellipse(20, 21, 12.5, 5.5), Ellipse(20, 16, 8.5, 5)), Ball(18, 16, 12, 9, Hex(0xFFF4E8)));
    // The colour literals are plain ints inside the tuple, hence the cast before Hex.
    for (auto [x, y, c] :
         {std::tuple{13.0, 19.0, 0xFF5A5A}, {24.0, 18.0, 0x5AA8FF}, {18.0, 21.0, 0x7AE05A}, {27.0, 21.5, 0xFFD040}})
        p.Fill(Capsule(x, y, x + 1.5, y - 0.6, 0.5), Hex(std::uint32_t(c)));
    p.Fill(Circle(20, 9, 3.6), Ball(20, 9, 3.6, 3.6, Hex(0xE0202E)));
}

// The ring and the height of the bar scale with r, while the bar stays 2 units wide. With r = 10
// the ring lies between 6.6 and 7.8 and the bar is 9 tall.
void Coin(const Painter& p, double cx, double cy, double r) {
    p.Fill(Circle(cx, cy, r), Ball(cx, cy, r, r, Gold));
    p.Fill(Ring(cx, cy, r * 0.78, r * 0.66), Hex(0xC88A18));
    p.Fill(Rect(cx - 1, cy - r * 0.45, cx + 1, cy + r * 0.45), Hex(0xC88A18));
}

void Coins(const Painter& p) {
    for (int i = 0; i < 4; ++i) {
        // The stack is painted from the bottom up, at y = 34, 31, 28 and 25, so each further coin
        // covers the upper part of the one below it.
        const double y = 34 - i * 3;
        p.Fill(Ellipse(13, y, 8, 3), VerticalGradient(y - 3, Gold, y + 3, Hex(0x9A6A10)));
    }
    Coin(p, 25, 22, 10);
}

void Gem(const Painter& p, Rgb colour, double scale) {
    // Scales about the point (20, 22), which stays where it is whatever the scale; the facet
    // coordinates below can therefore be written at full size.
    const Painter g = p.Translated(20, 22).Scaled(scale).Translated(-20, -22);
    // The dark silhouette goes down first and the facets are laid over it. The bright centre facet
    // overlaps the broad lower one, so it has to follow it.
    g.Fill(Polygon({8, 15, 14, 8, 26, 8, 32, 15, 20, 35}), Darker(colour, 0.35));
    g.Fill(Polygon({8, 15, 32, 15, 20, 35}), colour);
    g.Fill(Polygon({14, 15, 26, 15, 20, 35}), Lighter(colour, 0.25));
    g.Fill(Polygon({14, 8, 26, 8, 23, 15, 17, 15}), Lighter(colour, 0.45));
    g.Fill(Polygon({8, 15, 14, 8, 17, 15}), Lighter(colour, 0.15));
    g.Fill(Polygon({32, 15, 26, 8, 23, 15}), Darker(colour, 0.15));
    g.Fill(Circle(17, 11, 1.2), Hex(0xFFFFFF));
}

void Sapphire(const Painter& p) { Gem(p, Hex(0x3A7AFF), 0.95); }
void Ruby(const Painter& p) {
    Gem(p, Hex(0xFF2A5A), 1.08);
    // The sparkle is drawn through p and not through the gem's scaled painter, so its size and
    // place do not depend on the gem's scale.
    p.Fill(Polygon({31, 4, 32, 7, 35, 8, 32, 9, 31, 12, 30, 9, 27, 8, 30, 7}), Hex(0xFFFFFF));
}

void Crown(const Painter& p) {
    // The three peaks, (4, 12), (20, 8) and (36, 12), are repeated as the centres of the balls
    // below; move them together.
    p.Fill(Polygon({6, 31, 4, 12, 13, 21, 20, 8, 27, 21, 36, 12, 34, 31}),
           VerticalGradient(8, Hex(0xFFF0A0), 31, Hex(0xD89018)));
    // The band starts at y = 28, above the lower edge of the points at 31, and so hides the join.
    p.Fill(RoundRect(6, 28, 34, 35, 1.5), VerticalGradient(28, Gold, 35, Hex(0xA8700E)));
    for (auto [x, y] : {std::pair{4.0, 12.0}, {20.0, 8.0}, {36.0, 12.0}})
        p.Fill(Circle(x, y, 2.2), Ball(x, y, 2.2, 2.2, Hex(0xFFF4C0)));
    p.Fill(Circle(20, 31.5, 2.2), Ball(20, 31.5, 2.2, 2.2, Hex(0xFF2A5A)));
    p.Fill(Circle(12, 31.5, 1.7), Ball(12, 31.5, 1.7, 1.7, Hex(0x3A7AFF)));
    p.Fill(Circle(28, 31.5, 1.7), Ball(28, 31.5, 1.7, 1.7, Hex(0x3ADA7A)));
}

// Painted from back to front: the open lid, the gold heap, the gem and the pearl, then the chest's
// front, which covers the lower part of the heap from y = 20 down.
void Treasure(const Painter& p) {
    const Rgb wood = Hex(0x9A5A2A);
    p.Fill(Polygon({5, 14, 35, 14, 32, 7, 8, 7}), VerticalGradient(7, Darker(wood, 0.2), 14, Darker(wood, 0.5)));
    p.Fill(Union(Circle(13, 19, 6), Union(Circle(22, 17, 7), Circle(29, 20, 5))), Ball(20, 15, 14, 8, Gold));
    // The gem's own centre (20, 22) lands at (6 + 0.35 * 20, 3 + 0.35 * 22), which is (13, 10.7),
    // on the left of the heap.
    Gem(p.Translated(6, 3).Scaled(0.35), Hex(0xFF2A5A), 1);
    p.Fill(Circle(18, 14.5, 1.6), Hex(0xFFFFFF));
    p.Fill(RoundRect(4, 20, 36, 37, 2), VerticalGradient(20, Lighter(wood, 0.2), 37, Darker(wood, 0.35)));
    for (double x : {4.0, 33.0}) p.Fill(Rect(x, 20, x + 3, 37), VerticalGradient(20, Gold, 37, Hex(0xA8700E)));
    p.Fill(Rect(4, 24, 36, 26), Hex(0xC88A18));
    p.Fill(RoundRect(17, 23, 23, 30, 1), Ball(20, 26, 3, 3.5, Gold));
    p.Fill(Circle(20, 26.5, 0.9), Hex(0x2A1A10));
}

}  // namespace

std::vector<ItemArt> BonusArt() {
    return {Cherries, Apple, Strawberry, Melon, Cupcake, Coins, Sapphire, Ruby, Crown, Treasure};
}

}  // namespace assetgen
