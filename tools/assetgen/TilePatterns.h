#pragma once
// Building blocks for the 40 x 40 playfield tiles. Every pattern repeats every 40 pixels, so
// neighbouring tiles meet without seams.

#include <functional>
#include <vector>

#include "Canvas.h"

namespace assetgen {

inline constexpr int TileSize = 40;
inline constexpr int TileStyleCount = 20;

// Colour of a tile at a point of its square (0..40 on both axes).
using TileStyle = std::function<Rgb(double x, double y)>;

std::vector<TileStyle> BackgroundStyles();  // dark and quiet, behind the play
std::vector<TileStyle> WallStyles();        // solid-looking platforms

// Position inside a brick of a running bond: rows of height h, odd rows shifted by w / 2.
struct BrickSpot {
    double u, v;   // inside the brick, from its top-left corner
    int col, row;  // which brick (col wraps so that the pattern repeats every 40 pixels)
};
BrickSpot BrickAt(double x, double y, double w, double h);

// +1 on the lit top and left rims of a w x h block, -1 on its bottom and right rims, fading to
// 0 at rim pixels inside.
double Bevel(double u, double v, double w, double h, double rim);
// Lightens for positive light, darkens for negative.
Rgb Shade(Rgb c, double light);
// Fractal noise 0..1 with features about cell pixels wide (cell divides 40).
double Fbm(double x, double y, double cell, int seed, int octaves = 3);
// Distance to the nearest of n x n jittered points per tile, and to the second nearest.
struct CellDistance {
    double nearest, second;
    int id;
};
CellDistance Cells(double x, double y, int n, int seed);

}  // namespace assetgen
