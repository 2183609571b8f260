// The twenty background tiles: dark, low in contrast, so that walls and sprites stand out.

#include <algorithm>
#include <cmath>

#include "TilePatterns.h"

namespace assetgen {

namespace {

// A few faint stars, at most one per 10 x 10 block.
double Star(double x, double y, int seed) {
    const int bx = int(x / 10), by = int(y / 10);
    if (Hash(bx, by, seed) < 0.55) return 0;
    // For hashes in 0..1 the centre lies 2 to 8 pixels into the block. With a radius of 1.1 no
    // star crosses a block edge, so checking the point's own block is enough.
    const double sx = bx * 10 + 2 + 6 * Hash(bx, by, seed + 1), sy = by * 10 + 2 + 6 * Hash(bx, by, seed + 2);
    return std::max(0.0, 1 - std::hypot(x - sx, y - sy) / 1.1) * (0.4 + 0.6 * Hash(bx, by, seed + 3));
}

Rgb NightClouds(double x, double y) {
    const Rgb c = Mix(Hex(0x141A40), Hex(0x2A3470), Fbm(x, y, 10, 201, 4));
    return Mix(c, Hex(0xC8D4FF), Star(x, y, 202));
}

Rgb Harlequin(double x, double y) {
    // fmod keeps the sign of its first argument; adding 40, two whole periods, stops x - y from
    // going negative.
    const double u = std::fmod(x + y, 20) - 10, v = std::fmod(x - y + 40, 20) - 10;
    const bool dark = (int(std::floor((x + y) / 20)) + int(std::floor((x - y + 40) / 20))) % 2 == 0;
    Rgb c = dark ? Hex(0x2C1E46) : Hex(0x36264F);
    // Both distances must be large, so only the spots where diamond corners meet light up, not the
    // whole edges.
    if (std::min(std::abs(u), std::abs(v)) > 9.3) c = Hex(0x44325E);
    return c;
}

Rgb TealBricks(double x, double y) {
    // Height 5 gives eight rows per tile; the even number lets the half-brick shift carry on into
    // the tile below.
    const BrickSpot b = BrickAt(x, y, 10, 5);
    Rgb c = Shade(Hex(0x1E4A4E), (Hash(b.col, b.row, 211) - 0.5) * 0.35);
    // Joints are taken from the top and left of each brick only, which keeps them one pixel wide.
    if (b.u < 1 || b.v < 1) c = Hex(0x132E32);
    return c;
}

Rgb FishScales(double x, double y) {
    // Six rows fill the tile. The height is rounded up slightly, so y just below 40 still falls in
    // row 5.
    const int row = int(std::floor(y / 6.6667));
    const double u = std::fmod(x + (row % 2 != 0 ? 5 : 0), 10) - 5, v = y - row * 6.6667;
    const double d = std::hypot(u, v);
    Rgb c = Mix(Hex(0x1C4430), Hex(0x12301F), std::min(1.0, d / 6));
    // The arc has its centre at the top middle of the scale; radius 5 is half the width, so
    // neighbouring arcs meet at the row's top.
    if (std::abs(d - 5) < 0.6) c = Hex(0x2A5C40);
    return c;
}

Rgb DarkPlanks(double x, double y) {
    const int plank = int(x / 10);
    const double u = x - plank * 10;
    // Noise pushes the grain lines sideways by up to 6 pixels, which makes them waver along the
    // plank.
    const double grain = std::sin((u + Fbm(x, y, 10, 221) * 6) * 1.6) * 0.5 + 0.5;
    Rgb c = Shade(Hex(0x3E2A1E), (grain - 0.5) * 0.25 + (Hash(plank, 0, 222) - 0.5) * 0.25);
    if (u < 1) c = Hex(0x22160E);
    return c;
}

Rgb Cobbles(double x, double y) {
    const CellDistance cell = Cells(x, y, 4, 231);
    Rgb c = Shade(Hex(0x383A48), (Hash(cell.id, 0, 232) - 0.5) * 0.4);
    // The two distances are equal on the border between stones, so a small difference marks the
    // joint.
    if (cell.second - cell.nearest < 1.2) c = Hex(0x1E1F28);
    return c;
}

Rgb SoftChecker(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    const bool odd = (int(x / 20) + int(y / 20)) % 2 != 0;
    const Rgb c = odd ? Hex(0x202650) : Hex(0x1A1E40);
    return Shade(c, Bevel(u, v, 20, 20, 1.5) * 0.4);
}

Rgb MaroonDots(double x, double y) {
    const double u = std::fmod(x, 10) - 5, v = std::fmod(y, 10) - 5;
    // The second grid is offset by half a period, which puts the small dots at multiples of 10,
    // midway between the large ones.
    const double u2 = std::fmod(x + 5, 10) - 5, v2 = std::fmod(y + 5, 10) - 5;
    Rgb c = Hex(0x3E1420);
    if (std::hypot(u, v) < 2) c = Hex(0x5A2032);
    if (std::hypot(u2, v2) < 1) c = Hex(0x4C1A2A);
    return c;
}

Rgb TechGrid(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    Rgb c = Mix(Hex(0x0C2630), Hex(0x10303A), Fbm(x, y, 20, 241));
    if (u < 1 || v < 1) c = Hex(0x1C5460);
    if (std::hypot(u - 0.5, v - 0.5) < 2.2) c = Hex(0x3A8C96);
    if (std::abs(u - 10) < 0.5 && v > 4 && v < 16) c = Hex(0x163E48);
    return c;
}

Rgb OliveStripes(double x, double y) {
    const double s = std::fmod(x + y, 10);
    Rgb c = s < 5 ? Hex(0x2E3418) : Hex(0x363D1E);
    return Shade(c, (Fbm(x, y, 8, 251) - 0.5) * 0.3);
}

Rgb Nebula(double x, double y) {
    const double n = Fbm(x, y, 20, 261, 4);
    // Noise up to 0.35 leaves the base colour and 0.85 reaches full purple; 0.6 gives an even mix.
    Rgb c = Mix(Hex(0x0E0A22), Hex(0x401A50), std::clamp((n - 0.35) * 2, 0.0, 1.0));
    c = Mix(c, Hex(0x1A3A6A), std::clamp((Fbm(x, y, 10, 262) - 0.55) * 2, 0.0, 1.0));
    return Mix(c, Hex(0xFFE8FF), Star(x, y, 263));
}

Rgb Waves(double x, double y) {
    // The sideways period is 20 and the vertical one 10; both divide 40, so the waves join up
    // between tiles.
    const double w = std::sin((y + 2.5 * std::sin(x * Pi / 10)) * Pi / 5);
    Rgb c = Mix(Hex(0x14264E), Hex(0x1C3262), w * 0.5 + 0.5);
    if (std::abs(w) > 0.97 && w > 0) c = Hex(0x28427A);
    return c;
}

Rgb Quilt(double x, double y) {
    const double u = std::fmod(x, 20) - 10, v = std::fmod(y, 20) - 10;
    const double puff = 1 - std::max(std::abs(u), std::abs(v)) / 10;
    // Shading falls from the puffed centre to the seams, and the second term makes the upper left
    // lighter than the lower right.
    Rgb c = Shade(Hex(0x3C2242), (puff - 0.5) * 0.5 - (u + v) / 20 * 0.25);
    const double edge = std::max(std::abs(u), std::abs(v));
    // Along a seam the sum changes by one per pixel, giving stitches and gaps 2 pixels long. The
    // 40 keeps it positive.
    if (edge > 8 && edge < 8.8 && int(std::floor((u + v + 40) / 2)) % 2 == 0) c = Hex(0x5A3A62);
    return c;
}

Rgb RustPlates(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    Rgb c = Shade(Hex(0x4A2C20), (Fbm(x, y, 5, 281) - 0.5) * 0.5);
    c = Shade(c, Bevel(u, v, 20, 20, 1.5) * 0.5);
    // Painted last, and 3.5 pixels in, so the rivet clears the 1.5 pixel bevel.
    if (std::hypot(u - 3.5, v - 3.5) < 1.2) c = Hex(0x6A4432);
    return c;
}

Rgb SeaBubbles(double x, double y) {
    Rgb c = Mix(Hex(0x0A2A3C), Hex(0x0E3A4A), 1 - y / 40 * 0.5 + (Fbm(x, y, 10, 291) - 0.5) * 0.6);
    const CellDistance cell = Cells(x, y, 3, 292);
    const double r = 1.5 + 3 * Hash(cell.id, 0, 293);
    // Outlines a circle around each cell point, with a radius of 1.5 to 4.5 fixed by the cell id.
    // It breaks off where another point is nearer.
    if (std::abs(cell.nearest - r) < 0.5) c = Hex(0x2A6478);
    return c;
}

Rgb BasketWeave(double x, double y) {
    const int cx = int(x / 10), cy = int(y / 10);
    const double u = x - cx * 10, v = y - cy * 10;
    const bool across = (cx + cy) % 2 == 0;
    const double t = across ? std::fmod(v, 3.333) / 3.333 : std::fmod(u, 3.333) / 3.333;
    // Strands are lightest along the middle, at +0.15, and drop to -0.15 at their edges, which
    // makes them look round.
    Rgb c = Shade(Hex(0x3A2E22), (0.5 - std::abs(t - 0.5)) * 0.6 - 0.15);
    return c;
}

Rgb IndigoCrosses(double x, double y) {
    // Folding around the centre lets one test cover all four arms of the cross.
    const double u = std::abs(std::fmod(x, 20) - 10), v = std::abs(std::fmod(y, 20) - 10);
    Rgb c = Hex(0x1A1A44);
    if ((u < 1.2 && v < 4.5) || (v < 1.2 && u < 4.5)) c = Hex(0x2C2C66);
    const double u2 = std::abs(std::fmod(x + 10, 20) - 10), v2 = std::abs(std::fmod(y + 10, 20) - 10);
    if (std::hypot(u2, v2) < 1) c = Hex(0x24245A);
    return c;
}

Rgb CaveRock(double x, double y) {
    const double n = Fbm(x, y, 10, 311, 4);
    // Highest where the noise passes 0.5. The eighth power narrows it to thin veins: noise 0.6
    // gives 0.8, which shrinks to about 0.17.
    const double ridge = 1 - std::abs(n - 0.5) * 2;
    return Shade(Hex(0x34281F), (n - 0.5) * 0.7 + std::pow(ridge, 8) * 0.3);
}

Rgb Chevrons(double x, double y) {
    // Shifts the stripes down by 0 to 5 pixels and back every 10, bending them into a zigzag.
    const double zig = std::abs(std::fmod(x, 10) - 5);
    const double s = std::fmod(y + zig + 40, 10);
    return s < 5 ? Hex(0x361630) : Hex(0x2C1228);
}

Rgb StoneSlabs(double x, double y) {
    const double u = std::fmod(x, 20), v = std::fmod(y, 20);
    Rgb c = Shade(Hex(0x2E3034), (Fbm(x, y, 4, 331) - 0.5) * 0.4 + (Hash(int(x / 20), int(y / 20), 332) - 0.5) * 0.2);
    if (u < 1 || v < 1) c = Hex(0x1C1D20);
    // Cracks follow the thin line where the noise crosses 0.5, and run over the joints as well.
    const double crack = std::abs(Fbm(x, y, 8, 333) - 0.5);
    if (crack < 0.012) c = Darker(c, 0.35);
    return c;
}

}  // namespace

// Position in this list is the style's index, so inserting or reordering changes which picture an
// index gives. Keep the length equal to TileStyleCount.
std::vector<TileStyle> BackgroundStyles() {
    return {NightClouds, Harlequin,   TealBricks,    FishScales, DarkPlanks, Cobbles,   SoftChecker,
            MaroonDots,  TechGrid,    OliveStripes,  Nebula,     Waves,      Quilt,     RustPlates,
            SeaBubbles,  BasketWeave, IndigoCrosses, CaveRock,   Chevrons,   StoneSlabs};
}

}  // namespace assetgen
