/*
 * Supplies the geometry, shading and noise that tile styles combine into a colour for each point.
 * The patterns wrap their cell numbers at the tile width, so anything hashed from them matches
 * across the edge.
 */
#include "TilePatterns.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

BrickSpot BrickAt(double x, double y, double w, double h) {
    const int row = int(std::floor(y / h));
    const double shifted = x + ((row % 2) != 0 ? w / 2 : 0);
    const int col = int(std::floor(shifted / w));
    const int perRow = int(std::lround(TileSize / w));
    // u uses the unwrapped column, the caller gets the wrapped one. With w = 10, x = 36 in an odd
    // row shifts to 41: u is 1 and column 4 becomes 0, the same brick that continues at x = 0 of
    // the next tile.
    return {shifted - col * w, y - row * h, ((col % perRow) + perRow) % perRow, row};
}

double Bevel(double u, double v, double w, double h, double rim) {
    const double lit = std::min(u, v), dark = std::min(w - u, h - v);
    if (std::min(lit, dark) >= rim) return 0;
    return lit <= dark ? 1 - lit / rim * 0.5 : -(1 - dark / rim * 0.5);
}

Rgb Shade(Rgb c, double light) { return light >= 0 ? Lighter(c, 0.45 * light) : Darker(c, -0.5 * light); }

double Fbm(double x, double y, double cell, int seed, int octaves) {
    return Fractal(x / cell, y / cell, int(std::lround(TileSize / cell)), octaves, seed);
}

CellDistance Cells(double x, double y, int n, int seed) {
    const double size = double(TileSize) / n;
    const int cx = int(std::floor(x / size)), cy = int(std::floor(y / size));
    CellDistance out{1e9, 1e9, 0};
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i) {
            // Wrapped indices pick the jitter while i and j place the point, so cells beyond the
            // edge repeat those on the far side.
            const int wi = ((i % n) + n) % n, wj = ((j % n) + n) % n;
            const double px = (i + 0.15 + 0.7 * Hash(wi, wj, seed)) * size;
            const double py = (j + 0.15 + 0.7 * Hash(wi, wj, seed + 7)) * size;
            const double d = std::hypot(x - px, y - py);
            if (d < out.nearest) {
                out.second = out.nearest;
                out.nearest = d;
                out.id = wj * n + wi;
            } else if (d < out.second) {
                out.second = d;
            }
        }
    return out;
}

}  // namespace assetgen
