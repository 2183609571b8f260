#pragma once
// Parts shared by the monsters and the monster killers. Every creature is drawn facing left
// in a 40 x 40 cell, standing on y = 39.5; "front" means toward smaller x.

#include <vector>

#include "Canvas.h"

namespace assetgen {

struct CreaturePose {
    double phase = 0;  // walk cycle, radians
};

using CreatureArt = void (*)(const Painter& p, const CreaturePose& pose);

std::vector<CreatureArt> MonsterArt();  // ten harmless-looking walkers
std::vector<CreatureArt> KillerArt();   // ten armed and angry ones

// A round eye looking toward the front; angry adds a brow that slants down to the front.
void DrawEye(const Painter& p, double x, double y, double rx, double ry, bool angry = false, Rgb iris = Hex(0x1C2030));
// Two feet stepping against each other.
void DrawFeet(const Painter& p, double phase, double backX, double frontX, double y, double rx, double ry, Rgb colour);
// A gun held at (x, y), its muzzle pointing to the front, about 12 units long.
void DrawBlaster(const Painter& p, double x, double y, Rgb metal, Rgb light);
// Pointed teeth along a line from (x0, y) to (x1, y), pointing down.
void DrawFangs(const Painter& p, double x0, double x1, double y, int count, double length);

}  // namespace assetgen

namespace assetgen {

// The monster catcher: a hooded wraith with a net, floating, facing left.
void DrawCatcher(const Painter& p);

}  // namespace assetgen
