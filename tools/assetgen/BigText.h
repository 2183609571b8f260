#pragma once
// Large captions built from the pixel glyphs: every inked glyph pixel adds a soft bump to a
// smooth field, and the text is where the field is high. That rounds the blocky glyphs and
// gives outlines and glows that follow the letter shapes.

#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct BigTextStyle {
    Rgb top;                     // body colour at the top of the letters
    Rgb bottom;                  // body colour at the bottom
    Rgb outline;                 // ring around the letters
    double outlineWidth = 0.35;  // in glyph pixels
    double emboss = 0.5;         // strength of the lighting on the rounded body
    Rgb glow{};                  // halo colour, used when glowWidth > 0
    double glowWidth = 0;        // in glyph pixels
    double glowStrength = 0.6;
};

class BigText {
public:
    // unit: size of one glyph pixel in logical units; spacing: glyph pixels between letters.
    BigText(std::string_view text, double unit, double spacing = 1.5);

    double Width() const { return width_; }
    double Height() const { return height_; }
    // Draws with the text's top-left corner at (x, y).
    void Draw(const Painter& painter, double x, double y, const BigTextStyle& style) const;
    // A solid block behind the letters, as if they were cut from a slab steps units deep toward
    // (dx, dy) per step; shaded from nearColour to farColour.
    void DrawDepth(const Painter& painter, double x, double y, double dx, double dy, int steps, Rgb nearColour,
                   Rgb farColour, double outlineWidth) const;

private:
    struct Sample {
        double value, dx, dy;
    };
    Sample FieldAt(double x, double y) const;  // x, y relative to the top-left, logical units
    double GridAt(double u, double v) const;   // bilinear, u and v in glyph pixels

    double unit_;
    // The field sampled every 1/GridSteps glyph pixel, from the top-left corner.
    int gridWidth_ = 0, gridHeight_ = 0;
    std::vector<double> grid_;
    double width_ = 0, height_ = 0;
    int margin_ = 3;  // glyph pixels of room around the ink for outline and glow
};

}  // namespace assetgen
