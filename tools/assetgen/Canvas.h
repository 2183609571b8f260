#pragma once
// An image with coverage, and a painter that fills shapes given in logical units.
// Sprites are painted on a canvas several times larger than the result and then reduced,
// which smooths the inside while keeping a hard silhouette for the colour key.

#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace assetgen {

inline constexpr double Pi = std::numbers::pi;

// Channels are 0..255 doubles so that shading arithmetic needs no casts.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(std::uint32_t rgb) {
    return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // toward white by t
Rgb Darker(Rgb c, double t);   // toward black by t
Rgb Grey(Rgb c, double t);     // toward its own grey by t

struct Pixel {
    Rgb color;
    double alpha = 0;  // 0 transparent .. 1 opaque
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Pixel At(int x, int y) const {
        const Stored& s = pixels_[Index(x, y)];
        return {{s.r, s.g, s.b}, s.a};
    }
    bool Opaque(int x, int y) const { return Contains(x, y) && At(x, y).alpha >= 0.5; }

    void Set(int x, int y, Rgb color);
    void Recolour(int x, int y, Rgb color);  // keeps the coverage
    // Paints color over the pixel with the given opacity ("over" compositing).
    void Blend(int x, int y, Rgb color, double opacity);

    // Copies the opaque pixels of src's rectangle (sx, sy, w, h) to (dx, dy).
    void Paste(const Canvas& src, int dx, int dy);
    void Paste(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

    Canvas MirroredX() const;
    // Reduces by factor: a result pixel is opaque when at least half of its block is covered,
    // and takes the coverage-weighted mean colour of the block.
    Canvas Reduced(int factor) const;
    // Turns every transparent pixel that touches an opaque one (4-neighbourhood) into an
    // outline: the neighbours' mean colour mixed toward ink by strength.
    void AddOutline(Rgb ink, double strength);

private:
    // Floats keep the large paint-then-reduce canvases at a sensible size.
    struct Stored {
        float r = 0, g = 0, b = 0, a = 0;
    };
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }
    void Store(int x, int y, Rgb color, double alpha) {
        pixels_[Index(x, y)] = {float(color.r), float(color.g), float(color.b), float(alpha)};
    }
    int width_;
    int height_;
    std::vector<Stored> pixels_;
};

// Axis-aligned box in logical units.
struct Box {
    double x0, y0, x1, y1;
};

using Inside = std::function<bool(double x, double y)>;
using Shader = std::function<Rgb(double x, double y)>;
using Opacity = std::function<double(double x, double y)>;

struct Shape {
    Box box;
    Inside inside;
};

Shape Rect(double x0, double y0, double x1, double y1);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Circle(double cx, double cy, double r);
Shape Ring(double cx, double cy, double outer, double inner);
// A thick line with round ends.
Shape Capsule(double x0, double y0, double x1, double y1, double radius);
// Filled polygon, even-odd rule; points as x0, y0, x1, y1, ...
Shape Polygon(std::vector<double> xy);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);

Shader Solid(Rgb c);
Shader VerticalGradient(double y0, Rgb top, double y1, Rgb bottom);
Shader HorizontalGradient(double x0, Rgb left, double x1, Rgb right);
// A lit ball: light from the upper left, a soft highlight and a darker rim.
Shader Ball(double cx, double cy, double rx, double ry, Rgb base);

// Fills shapes on a canvas through an affine map from logical units to pixels. Each pixel
// takes the shape's value at its centre; smoothing comes from painting large and reducing.
class Painter {
public:
    Painter(Canvas& canvas, double scale);

    Painter Translated(double dx, double dy) const;
    Painter Scaled(double s) const;
    Painter Scaled(double sx, double sy) const;
    Painter Rotated(double radians, double cx, double cy) const;
    // Mirrors left-right about the vertical line x = axis.
    Painter MirroredX(double axis) const;

    void Fill(const Shape& shape, const Shader& shader) const;
    void Fill(const Shape& shape, Rgb color) const { Fill(shape, Solid(color)); }
    void Fill(const Shape& shape, const Shader& shader, const Opacity& opacity) const;
    void Fill(const Shape& shape, Rgb color, double opacity) const;
    // Mixes the opaque pixels inside the shape toward color by amount; leaves the rest alone.
    void Tint(const Shape& shape, Rgb color, double amount) const;

    Canvas& Target() const { return *canvas_; }

private:
    template <class Visit>
    void ForEachPixel(const Box& box, Visit visit) const;
    Canvas* canvas_;
    // logical -> pixel: px = a*x + b*y + c, py = d*x + e*y + f
    double a_, b_, c_, d_, e_, f_;
};

// Paints a width x height picture factor times larger, in logical units of the result, and
// reduces it.
Canvas Render(int width, int height, int factor, const std::function<void(const Painter&)>& draw);

// Deterministic noise in 0..1 from integer lattice coordinates and a seed.
double Hash(int x, int y, int seed);
// Smooth value noise, repeating every period units on both axes.
double Noise(double x, double y, int period, int seed);
// Sum of octaves of Noise, 0..1, repeating every period units (period a multiple of 2^octaves-1).
double Fractal(double x, double y, int period, int octaves, int seed);

}  // namespace assetgen
