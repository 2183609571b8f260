#pragma once
// Figures drawn on more than one picture: the dragon (sprite sheet, life icon, title) and the
// bubble (bubble picture, trapped enemies, backgrounds). All in logical units of a 40 x 40
// cell; scale or move the painter to draw them elsewhere.

#include "Canvas.h"

namespace assetgen {

struct DragonLook {
    double phase = 0;    // walk cycle, radians
    double fade = 0;     // 0 normal .. 1 washed out (dying)
    bool dizzy = false;  // crossed-out eyes
};

// The dragon facing right, standing on y = 39.5.
void DrawDragon(const Painter& p, const DragonLook& look);

// A bubble's rim and shine, leaving the inside untouched (transparent where nothing is drawn).
void DrawBubble(const Painter& p, double cx, double cy, double r);
// A thing caught in a bubble: tints what is already inside, then draws the bubble. The thing
// must already fit inside the circle.
void EncloseInBubble(const Painter& p, double cx, double cy, double r);

inline constexpr Rgb SpriteInk{22, 18, 40};  // outline colour mixed into sprite edges

}  // namespace assetgen
