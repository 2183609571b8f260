// The twenty wall tiles: each must read at once as something solid to stand on.

#include <algorithm>
#include <cmath>

#include "TilePatterns.h"

namespace assetgen {

namespace {

// Bricks of w x h with mortar; colour per brick from base with a little variation.
Rgb Bricks(double x, double y, double w, double h, Rgb base, Rgb mortar, double rim, int seed) {
    const BrickSpot b = BrickAt(x, y, w, h);
    // Joints take up the first 1.5 units of a brick in each direction, so neighbouring bricks
    // share one joint instead of drawing two.
    if (b.u < 1.5 || b.v < 1.5) return Mix(mortar, Darker(mortar, 0.3), Fbm(x, y, 4, seed));
    // The hash takes only the brick's column and row, so the shift in shade is the same all over
    // one brick.
    const double vary = Hash(b.col, b.row, seed) - 0.5;
    Rgb c = Shade(base, vary * 0.5);
    c = Shade(c, (Fbm(x, y, 4, seed + 1) - 0.5) * 0.6);
    // Position and size both lose the 1.5 units of mortar, so the bevel starts where the joint
    // ends.
    return Shade(c, Bevel(b.u - 1.5, b.v - 1.5, w - 1.5, h - 1.5, rim));
}

Rgb RedBrick(double x, double y) { return Bricks(x, y, 20, 10, Hex(0xB4442E), Hex(0x5A4A44), 2, 11); }

Rgb GreyStone(double x, double y) {
    Rgb c = Bricks(x, y, 20, 20, Hex(0x8A8C98), Hex(0x3A3A44), 3, 21);
    return Shade(c, (Fbm(x, y, 2, 22, 2) - 0.5) * 0.5);
}

Rgb Crystal(double x, double y) {
    const Rgb base = Hex(0x38C8E8);
    const double u = x - 20, v = y - 20;
    // The inner square, 9 units to each side of the centre, is a flat face and returns early; the
    // facets fill only the frame around it.
    if (std::max(std::abs(u), std::abs(v)) < 9) {
        const double sparkle = std::max(0.0, 1 - std::hypot(u + 3, v + 3) / 6);
        return Lighter(Mix(base, Hex(0xA8F4FF), 0.5 + 0.03 * (u + v)), sparkle * 0.6);
    }
    // four facets sloping to the rim, lit from the top left
    const bool edge = std::abs(std::abs(u) - std::abs(v)) < 0.7;
    double light;
    // The larger offset picks the facet: u = 5, v = -15 lies in the top one and gets 0.8. Ties on
    // the diagonals go to top or bottom.
    if (std::abs(v) >= std::abs(u))
        light = v < 0 ? 0.8 : -0.7;
    else
        light = u < 0 ? 0.35 : -0.35;
    Rgb c = Shade(base, light);
    if (edge) c = Lighter(c, 0.3);
    // Comes last so that the dark outline covers both the facets and their bright diagonal edges.
    if (std::max(std::abs(u), std::abs(v)) > 19) c = Darker(base, 0.55);
    return c;
}

Rgb MetalPlate(double x, double y) {
    const Rgb steel = Hex(0x7288A4);
    // The first hash ignores x, so it gives horizontal streaks, each two thirds of a unit high.
    Rgb c = Shade(steel, (Hash(int(y * 1.5), 0, 31) - 0.5) * 0.25 + (Fbm(x, y, 10, 32) - 0.5) * 0.25);
    c = Shade(c, Bevel(x, y, 40, 40, 3));
    for (double cx : {6.0, 34.0})
        for (double cy : {6.0, 34.0}) {
            const double d = std::hypot(x - cx, y - cy);
            // Positive towards the top left: one unit left of and above the rivet's centre gives 2
            // / 2.6 * 0.6, about 0.46, and the opposite side the same amount negative.
            if (d < 2.6)
                c = Shade(Hex(0xB8C4D4), (cx - x + cy - y) / 2.6 * 0.6);
            else if (d < 3.4 && x + y > cx + cy)
                c = Darker(steel, 0.45);
        }
    return c;
}

Rgb WoodPlanks(double x, double y) {
    const int row = int(y / 10);
    const double v = y - row * 10;
    // Staggers the plank ends: rows 0 to 3 get seams at 0, 17, 34 and 11.
    const double seam = std::fmod(row * 17.0, 40.0);
    // fmod keeps the sign of its first argument, and x - seam can be as low as -34, so 40 is added
    // to keep u in 0..40.
    const double u = std::fmod(x - seam + 40, 40);
    const Rgb wood = Shade(Hex(0xA0663A), (Hash(row, 0, 41) - 0.5) * 0.3);
    const double grain = std::sin((v + 3 * Fbm(x, y, 10, 42)) * 2.2 + row) * 0.5 + 0.5;
    Rgb c = Shade(wood, (grain - 0.5) * 0.35);
    if (u < 1.2 || v < 1) return Darker(wood, 0.6);
    if (v < 2.2) c = Lighter(c, 0.25);
    if (v > 8.6) c = Darker(c, 0.35);
    // Nail heads sit 4 units from either end of the plank, at u = 4 and u = 36.
    if (std::hypot(u - 4, v - 5) < 1.1 || std::hypot(u - 36, v - 5) < 1.1) c = Hex(0x4A3020);
    return c;
}

Rgb MossyStone(double x, double y) {
    // Three widths of 13.334 make 40.002, just over the tile's 40, so rounding leaves no sliver of
    // a fourth brick.
    Rgb c = Bricks(x, y, 13.334, 10, Hex(0x7C8070), Hex(0x343A2C), 2, 51);
    // Must use the same brick size as the call above, or the moss would not line up with the
    // bricks drawn.
    const BrickSpot b = BrickAt(x, y, 13.334, 10);
    // Subtracting the depth within the brick gathers moss at its top: at b.v = 0 noise above 0.25
    // is enough, at 4.5 it must exceed 0.75.
    const double moss = Fbm(x, y, 5, 52) - b.v / 9;
    if (moss > 0.25) c = Shade(Hex(0x4E9A3A), (Fbm(x, y, 2, 53, 2) - 0.4) * 0.8);
    return c;
}

Rgb IceBlock(double x, double y) {
    Rgb c = Mix(Hex(0xC8EEFF), Hex(0x6AB4E6), y / 40);
    const double stripe = std::fmod(x + y + 400, 40.0);
    if (stripe > 8 && stripe < 12) c = Lighter(c, 0.45);
    if (stripe > 14 && stripe < 15.5) c = Lighter(c, 0.3);
    // Near zero only where the noise crosses 0.5, which traces thin winding lines rather than
    // patches.
    const double crack = std::abs(Fbm(x, y, 8, 61) - 0.5);
    if (crack < 0.015) c = Lighter(c, 0.6);
    return Shade(c, Bevel(x, y, 40, 40, 3) * 1.1);
}

Rgb GoldBlock(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    // The wave repeats every 20 units of u + v, brightest at 5 and dullest at 15, so it runs on
    // unbroken from one 20-unit block to the next.
    const double shine = std::sin((u + v) * Pi / 20 * 2) * 0.5 + 0.5;
    Rgb c = Mix(Hex(0xD8982A), Hex(0xFFE070), shine * 0.7);
    return Shade(c, Bevel(u, v, 20, 20, 3.2) * 1.2);
}

Rgb CandyBlock(double x, double y) {
    // x - y goes negative in the lower left half; adding 400, about thirty stripe periods, keeps
    // the remainder positive and barely moves the pattern.
    const double stripe = std::fmod(x - y + 400, 13.333);
    Rgb c = stripe < 6.6 ? Hex(0xF06CA8) : Hex(0xFFF0F6);
    if (std::abs(stripe - 6.6) < 0.6 || stripe < 0.6) c = Mix(c, Hex(0xE890B8), 0.5);
    const double rim = Bevel(x, y, 40, 40, 4);
    return Shade(c, rim * 0.9);
}

Rgb LavaRock(double x, double y) {
    const CellDistance cell = Cells(x, y, 3, 91);
    // The two nearest distances are equal on the border between cells, so a small gap marks the
    // cracks and the value grows towards a rock's middle.
    const double gap = cell.second - cell.nearest;
    Rgb rock = Shade(Hex(0x4A3A3C), (Hash(cell.id, 0, 92) - 0.5) * 0.5 + (Fbm(x, y, 4, 93) - 0.5) * 0.6);
    if (gap < 1.6) return Mix(Hex(0xFFD040), Hex(0xE03A10), gap / 1.6);
    // Fades the glow out: full dark red at a gap of 1.6, plain rock at 3.
    if (gap < 3) rock = Mix(Hex(0x8A2A10), rock, (gap - 1.6) / 1.4);
    return rock;
}

Rgb JellyCubes(double x, double y) {
    const double u = std::fmod(x, 20) - 10, v = std::fmod(y, 20) - 10;
    // Taking the larger offset gives a square outline, so the dark gap forms a straight grid
    // between the four cubes.
    const double r = std::max(std::abs(u), std::abs(v));
    if (r > 9.2) return Hex(0x3A1450);
    return Ball(0, 0, 12, 12, Hex(0xA050D8))(u, v);
}

Rgb Sandstone(double x, double y) {
    Rgb c = Bricks(x, y, 40, 10, Hex(0xD2AE74), Hex(0x7A6040), 2, 111);
    return Shade(c, (std::sin(y * 2.4 + Fbm(x, y, 10, 112) * 5) * 0.5) * 0.15);
}

Rgb CopperPipes(double x, double y) {
    const double v = std::fmod(y, 20);
    if (v < 1 || v > 19) return Hex(0x3A2418);
    const double t = (v - 10) / 9;  // -1 top .. 1 bottom
    Rgb c = Hex(0xC8743C);
    // The second term adds a narrow highlight around t = -0.35, above the pipe's middle.
    c = Shade(c, -t * 0.8 + (std::abs(t + 0.35) < 0.12 ? 0.8 : 0));
    // The lower pipe is shifted by half a tile, so its collar starts at x = 20 while the upper one
    // starts at 0.
    const double u = std::fmod(x + (y >= 20 ? 20 : 0), 40);
    if (u < 5) c = Shade(Hex(0x9A9AA6), -t * 0.9 + (u < 1 ? 0.5 : 0) + (u > 4 ? -0.5 : 0));
    return c;
}

Rgb EmeraldStuds(double x, double y) {
    Rgb c = Shade(Hex(0x2C9A58), Bevel(x, y, 40, 40, 3));
    const double u = std::fmod(x, 20) - 10, v = std::fmod(y, 20) - 10;
    const double d = std::hypot(u, v);
    if (d < 5.5) return Ball(0, 0, 5.5, 5.5, Hex(0x48D07A))(u, v);
    // Only the lower right side passes u + v > 0, so the stud casts its shadow away from the
    // light.
    if (d < 7 && u + v > 0) c = Darker(c, 0.35);
    return c;
}

Rgb GlazedTiles(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    if (u < 1.2 || v < 1.2) return Hex(0xC8D0DC);
    Rgb c = Mix(Hex(0x4A86E0), Hex(0x1C3E9A), (u + v) / 40);
    if (u + v < 14 && u + v > 10) c = Lighter(c, 0.35);
    return Shade(c, Bevel(u - 1.2, v - 1.2, 18.8, 18.8, 2));
}

Rgb Marble(double x, double y) {
    const BrickSpot b = BrickAt(x, y, 40, 20);
    // Across 40 units the x term grows by 6 Pi and the y term by 3 Pi. The absolute sine repeats
    // every Pi, so before the noise bends them the veins match at opposite tile edges.
    const double vein = std::abs(std::sin((x * 0.15 + y * 0.075) * Pi + Fbm(x, y, 8, 151, 4) * 9));
    Rgb c = Mix(Hex(0xF0EEF2), Hex(0xC4C0CC), Fbm(x, y, 5, 152));
    if (vein < 0.08) c = Mix(Hex(0x8A8496), c, vein / 0.08);
    // Tested after the veins so that they never run across a joint.
    if (b.u < 1 || b.v < 1) return Hex(0x8A8896);
    return Shade(c, Bevel(b.u - 1, b.v - 1, 39, 19, 2) * 0.8);
}

Rgb HazardMetal(double x, double y) {
    const double rim = std::min(std::min(x, y), std::min(40 - x, 40 - y));
    if (rim < 5) return Shade(Hex(0x6C7078), Bevel(x, y, 40, 40, 5) * 1.2);
    const double stripe = std::fmod(x + y + 400, 10.0);
    Rgb c = stripe < 5 ? Hex(0xF0C020) : Hex(0x2C2C34);
    if (rim < 6) c = Darker(c, 0.4);
    return c;
}

Rgb GrassDirt(double x, double y) {
    // The sine makes a tuft every 5 units, and the hash adds a separate height for each whole unit
    // of x.
    const double blade = 6 + 2.5 * std::abs(std::sin(x * Pi / 5)) + 1.5 * Hash(int(x), 0, 171);
    if (y < blade) {
        Rgb c = Mix(Hex(0x9CE85A), Hex(0x3C9A2C), y / blade);
        return Shade(c, (Hash(int(x * 2), int(y), 172) - 0.5) * 0.3);
    }
    Rgb c = Shade(Hex(0x8A5A34), (Fbm(x, y, 4, 173) - 0.5) * 0.7);
    const CellDistance pebble = Cells(x, y, 4, 174);
    // Hashing the cell's id keeps or drops a pebble as a whole; testing the position instead would
    // cut it into pieces.
    if (pebble.nearest < 2.2 && Hash(pebble.id, 1, 175) > 0.5) c = Shade(Hex(0xA89A88), 0.3 - pebble.nearest * 0.3);
    if (y > 38) c = Darker(c, 0.4);
    return c;
}

Rgb CoralBlock(double x, double y) {
    Rgb c = Shade(Hex(0xF07C7C), (Fbm(x, y, 5, 181) - 0.5) * 0.6);
    const CellDistance hole = Cells(x, y, 4, 182);
    // The radius depends on the hole's id alone, so every point near one hole agrees on its size.
    const double r = 2 + 2.2 * Hash(hole.id, 3, 183);
    if (hole.nearest < r)
        c = Mix(Hex(0x8A2A3C), Hex(0xC8505A), hole.nearest / r);
    else if (hole.nearest < r + 1)
        c = Lighter(c, 0.35);
    return Shade(c, Bevel(x, y, 40, 40, 3) * 0.8);
}

Rgb ObsidianNeon(double x, double y) {
    const double rim = std::min(std::min(x, y), std::min(40 - x, 40 - y));
    if (rim < 1.5) return Hex(0xFF5AE6);
    if (rim < 3) return Mix(Hex(0xFF5AE6), Hex(0x5A1870), (rim - 1.5) / 1.5);
    Rgb c = Mix(Hex(0x2A1A3C), Hex(0x46305E), Fbm(x, y, 8, 191));
    // Folding the 20-unit period around its middle leaves a value near zero along one thin slanted
    // line per period. The 400 is twenty whole periods, so it only keeps the remainder positive.
    const double facet = std::abs(std::fmod(x * 0.7 - y + 400, 20.0) - 10);
    if (facet < 0.7) c = Lighter(c, 0.25);
    return c;
}

}  // namespace

// The tile functions are local to this file, so a new one can be used elsewhere only once it is
// listed here.
std::vector<TileStyle> WallStyles() {
    return {RedBrick,    GreyStone,  Crystal,     MetalPlate, WoodPlanks, MossyStone,  IceBlock,
            GoldBlock,   CandyBlock, LavaRock,    JellyCubes, Sandstone,  CopperPipes, EmeraldStuds,
            GlazedTiles, Marble,     HazardMetal, GrassDirt,  CoralBlock, ObsidianNeon};
}

}  // namespace assetgen
