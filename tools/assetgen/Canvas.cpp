/*
 * Draws pictures in software: shapes say which points are inside, shaders give a colour for a
 * point, and a Painter maps both onto the pixels of a Canvas. Shapes and shaders are plain
 * functions over logical coordinates, so they combine freely and know nothing of pixels. The
 * Painter carries an affine transform and walks the pixels near a shape, asking for each pixel
 * centre where it lies in logical space. Render draws enlarged and averages down, which settles
 * the edges. Hash, Noise and Fractal supply repeatable texture values.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the two colours,
// so callers clamp where it matters.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Lighter(Rgb c, double t) { return Mix(c, {255, 255, 255}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
Rgb Grey(Rgb c, double t) {
    // The weights add up to 1, so a colour that is already grey stays as it is for any t.
    const double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return Mix(c, {y, y, y}, t);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height)) {}

void Canvas::Set(int x, int y, Rgb color) {
    if (Contains(x, y)) Store(x, y, color, 1.0);
}

// Changes the colour but passes the stored alpha back, so the outline of what was drawn does not
// move.
void Canvas::Recolour(int x, int y, Rgb color) {
    if (Contains(x, y)) Store(x, y, color, pixels_[Index(x, y)].a);
}

void Canvas::Blend(int x, int y, Rgb color, double opacity) {
    // With opacity above 0 the combined alpha below is above 0 too, which keeps the division for
    // keep valid.
    if (!Contains(x, y) || opacity <= 0) return;
    opacity = std::min(opacity, 1.0);
    const Pixel p = At(x, y);
    const double alpha = opacity + p.alpha * (1 - opacity);
    // The share of the old colour in the result. Opacity 0.5 over a pixel of alpha 0.5 gives alpha
    // 0.75 and keep 0.25 / 0.75, a third; over a fully transparent pixel keep is 0 and the old
    // colour has no effect.
    const double keep = p.alpha * (1 - opacity) / alpha;
    Store(x, y, Mix(color, p.color, keep), alpha);
}

void Canvas::Paste(const Canvas& src, int dx, int dy) { Paste(src, 0, 0, src.width_, src.height_, dx, dy); }

// Copies only the pixels that src counts as opaque, and they arrive with full alpha; elsewhere the
// destination shows through. Set drops what falls outside this canvas.
void Canvas::Paste(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (src.Opaque(sx + x, sy + y)) Set(dx + x, dy + y, src.At(sx + x, sy + y).color);
}

// Copies the stored pixels directly, so partial alpha survives, unlike in Paste. In a width of 5,
// column 0 goes to column 4.
Canvas Canvas::MirroredX() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.pixels_[out.Index(width_ - 1 - x, y)] = pixels_[Index(x, y)];
    return out;
}

// Each output pixel averages a block of factor by factor pixels. The integer division drops
// leftover columns and rows at the right and bottom.
Canvas Canvas::Reduced(int factor) const {
    Canvas out(width_ / factor, height_ / factor);
    const double cells = double(factor) * factor;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Rgb sum;
            double cover = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Pixel& p = At(x * factor + i, y * factor + j);
                    // Weighting by alpha keeps the colour of transparent pixels from bleeding into
                    // the edges.
                    sum.r += p.color.r * p.alpha;
                    sum.g += p.color.g * p.alpha;
                    sum.b += p.color.b * p.alpha;
                    cover += p.alpha;
                }
            // A block becomes a fully opaque pixel or is left unset, with no partial alpha. At
            // factor 4 the block has 16 cells and needs a cover of at least 8; dividing by cover
            // rather than cells keeps edge colours from darkening.
            if (cover / cells >= 0.5) out.Set(x, y, {sum.r / cover, sum.g / cover, sum.b / cover});
        }
    return out;
}

void Canvas::AddOutline(Rgb ink, double strength) {
    // Neighbours are read from this copy. Read from the canvas itself, freshly set outline pixels
    // would count as opaque and the outline would spread across the picture.
    Canvas before = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (before.Opaque(x, y)) continue;
            Rgb sum;
            int count = 0;
            for (auto [ox, oy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                if (before.Opaque(x + ox, y + oy)) {
                    const Rgb c = before.At(x + ox, y + oy).color;
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    ++count;
                }
            // The outline takes the average colour of the opaque neighbours moved toward ink, so
            // it varies along the shape unless strength is 1. It grows outward only, and a shape
            // touching the canvas edge gets none on that side.
            if (count > 0) Set(x, y, Mix({sum.r / count, sum.g / count, sum.b / count}, ink, strength));
        }
}

namespace {

// Starts from the first box, so the list must not be empty.
Box Bound(std::initializer_list<Box> boxes) {
    Box out = *boxes.begin();
    for (const Box& b : boxes)
        out = {std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1), std::max(out.y1, b.y1)};
    return out;
}

// Returns the squared distance, which callers compare with a squared radius to save a root. From
// (13, 4) to the segment (0, 0)-(10, 0), t is 1.3, clamped to 1, and the result is 9 + 16 = 25. A
// segment of no length is treated as a point.
double SegmentDistance2(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return ex * ex + ey * ey;
}

}  // namespace

// The right and bottom edges are left out, so rectangles that share an edge do not both claim the
// points on it.
Shape Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0, x1, y1}, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return {{x0, y0, x1, y1}, [=](double x, double y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                // Moves the point to the nearest place in the rectangle shrunk by radius; only
                // near a corner do both coordinates differ. For 0 to 10 with radius 3, the point
                // (1, 1) is measured from (3, 3): 8 is within 9, so it is inside. The radius must
                // not exceed half the shorter side, or the clamp bounds would cross.
                const double cx = std::clamp(x, x0 + radius, x1 - radius);
                const double cy = std::clamp(y, y0 + radius, y1 - radius);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            }};
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return {{cx - rx, cy - ry, cx + rx, cy + ry}, [=](double x, double y) {
                const double u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            }};
}

Shape Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }

Shape Ring(double cx, double cy, double outer, double inner) {
    return Minus(Circle(cx, cy, outer), Circle(cx, cy, inner));
}

Shape Capsule(double x0, double y0, double x1, double y1, double radius) {
    return {
        {std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius, std::max(y0, y1) + radius},
        [=](double x, double y) { return SegmentDistance2(x, y, x0, y0, x1, y1) <= radius * radius; }};
}

// Takes x and y in turn and needs at least one point. The last point is joined to the first, so
// the outline need not be closed by hand.
Shape Polygon(std::vector<double> xy) {
    Box box{xy[0], xy[1], xy[0], xy[1]};
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) box = Bound({box, Box{xy[i], xy[i + 1], xy[i], xy[i + 1]}});
    return {box, [xy = std::move(xy)](double x, double y) {
                bool in = false;
                const std::size_t n = xy.size() / 2;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                    // Flips once for each edge crossed by a ray to the right, so an odd count is
                    // inside and doubly covered areas become holes. The first test skips
                    // horizontal edges, so yj - yi is not zero in the division.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                return in;
            }};
}

Shape Union(Shape a, Shape b) {
    return {Bound({a.box, b.box}),
            [ai = std::move(a.inside), bi = std::move(b.inside)](double x, double y) { return ai(x, y) || bi(x, y); }};
}

Shape Minus(Shape a, Shape b) {
    // Cutting away can only shrink a, so its box still holds the result.
    return {a.box,
            [ai = std::move(a.inside), bi = std::move(b.inside)](double x, double y) { return ai(x, y) && !bi(x, y); }};
}

Shape Intersect(Shape a, Shape b) {
    // Shapes lying apart give a box with its corners swapped; ForEachPixel sorts the corners, and
    // the inside test then rejects the points.
    const Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
                  std::min(a.box.y1, b.box.y1)};
    return {box,
            [ai = std::move(a.inside), bi = std::move(b.inside)](double x, double y) { return ai(x, y) && bi(x, y); }};
}

Shader Solid(Rgb c) {
    return [c](double, double) { return c; };
}

Shader VerticalGradient(double y0, Rgb top, double y1, Rgb bottom) {
    // Beyond the two ends the end colours continue. y0 and y1 must differ, but y1 may be the
    // smaller.
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

Shader HorizontalGradient(double x0, Rgb left, double x1, Rgb right) {
    return [=](double x, double) { return Mix(left, right, std::clamp((x - x0) / (x1 - x0), 0.0, 1.0)); };
}

Shader Ball(double cx, double cy, double rx, double ry, Rgb base) {
    return [=](double x, double y) {
        const double u = std::clamp((x - cx) / rx, -1.0, 1.0), v = std::clamp((y - cy) / ry, -1.0, 1.0);
        // Height of the unit sphere above the point, so (u, v, w) is its surface normal; outside
        // the disc it is held at 0 to keep the root real.
        const double w = std::sqrt(std::max(0.0, 1 - u * u - v * v));
        // light from the upper left, a little toward the viewer
        const double lit = std::clamp(-0.45 * u - 0.55 * v + 0.7 * w, 0.0, 1.0);
        // Full base colour is reached at lit of about 0.71. The centre has u = v = 0 and w = 1, so
        // lit is 0.7 and the factor 0.98.
        Rgb c = Mix(Darker(base, 0.45), base, std::min(1.0, lit * 1.4));
        const double hx = u + 0.38, hy = v + 0.45;
        // A highlight of radius 0.3 around (-0.38, -0.45), in units of the ball's radii; squaring
        // it softens the rim, and its peak goes 55% of the way to white.
        const double spot = std::max(0.0, 1 - (hx * hx + hy * hy) / 0.09);
        return Lighter(c, 0.55 * spot * spot);
    };
}

// Keeps a pointer to the canvas, which must outlive the painter and its transformed copies. A
// logical point (x, y) lands on pixel position (a x + b y + c, d x + e y + f).
Painter::Painter(Canvas& canvas, double scale) : canvas_(&canvas), a_(scale), b_(0), c_(0), d_(0), e_(scale), f_(0) {}

// The offset is in the painter's own units: at scale 4, moving by (2, 3) shifts the drawing by 8
// and 12 pixels. Like the other transforms it returns a copy and leaves this painter alone.
Painter Painter::Translated(double dx, double dy) const {
    Painter p = *this;
    p.c_ += a_ * dx + b_ * dy;
    p.f_ += d_ * dx + e_ * dy;
    return p;
}

Painter Painter::Scaled(double s) const { return Scaled(s, s); }

// Leaves c_ and f_ as they are, so scaling is about the current origin. A factor of 0 would leave
// the matrix without the inverse that ForEachPixel needs.
Painter Painter::Scaled(double sx, double sy) const {
    Painter p = *this;
    p.a_ *= sx;
    p.d_ *= sx;
    p.b_ *= sy;
    p.e_ *= sy;
    return p;
}

Painter Painter::Rotated(double radians, double cx, double cy) const {
    // new(x) = old(R(x - c) + c)
    const double cs = std::cos(radians), sn = std::sin(radians);
    Painter p = Translated(cx, cy);
    // All four new values are worked out before any is stored, since each pair is built from both
    // old ones. As y runs downward, a positive angle turns clockwise on the canvas.
    const double a = p.a_ * cs + p.b_ * sn, b = -p.a_ * sn + p.b_ * cs;
    const double d = p.d_ * cs + p.e_ * sn, e = -p.d_ * sn + p.e_ * cs;
    p.a_ = a;
    p.b_ = b;
    p.d_ = d;
    p.e_ = e;
    return p.Translated(-cx, -cy);
}

// Maps x to 2 * axis - x: with the axis at 10, a point at 3 lands at 17.
Painter Painter::MirroredX(double axis) const { return Translated(axis, 0).Scaled(-1, 1).Translated(-axis, 0); }

template <class Visit>
void Painter::ForEachPixel(const Box& box, Visit visit) const {
    // A rotated box no longer lines up with the pixel grid, so the extent is taken from all four
    // mapped corners.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (auto [x, y] : {std::pair{box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}}) {
        const double px = a_ * x + b_ * y + c_, py = d_ * x + e_ * y + f_;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // One pixel of slack guards against rounding at the edges, and the limits keep the walk on the
    // canvas, so visitors get valid pixels only.
    const int x0 = std::max(0, int(std::floor(minX)) - 1),
              x1 = std::min(canvas_->Width() - 1, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)) - 1),
              y1 = std::min(canvas_->Height() - 1, int(std::ceil(maxY)) + 1);
    // Works backwards from pixel to logical point through the inverse matrix. Each pixel is
    // visited once, which leaves no gaps when a shape is enlarged or turned and blends no pixel
    // twice.
    const double det = a_ * e_ - b_ * d_;
    const double ia = e_ / det, ib = -b_ / det, id = -d_ / det, ie = a_ / det;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            // Samples at the pixel's centre, hence the half.
            const double u = px + 0.5 - c_, v = py + 0.5 - f_;
            visit(px, py, ia * u + ib * v, id * u + ie * v);
        }
}

// Replaces what was there with full alpha; the two overloads with an opacity blend instead.
void Painter::Fill(const Shape& shape, const Shader& shader) const {
    ForEachPixel(shape.box, [&](int px, int py, double x, double y) {
        if (shape.inside(x, y)) canvas_->Set(px, py, shader(x, y));
    });
}

void Painter::Fill(const Shape& shape, const Shader& shader, const Opacity& opacity) const {
    ForEachPixel(shape.box, [&](int px, int py, double x, double y) {
        if (shape.inside(x, y)) canvas_->Blend(px, py, shader(x, y), opacity(x, y));
    });
}

void Painter::Fill(const Shape& shape, Rgb color, double opacity) const {
    ForEachPixel(shape.box, [&](int px, int py, double x, double y) {
        if (shape.inside(x, y)) canvas_->Blend(px, py, color, opacity);
    });
}

// The painter's scale equals the enlargement, so draw works in units of final pixels. At 32 by 32
// and factor 4 it paints on 128 by 128, and each final pixel is decided by 16 samples.
Canvas Render(int width, int height, int factor, const std::function<void(const Painter&)>& draw) {
    Canvas large(width * factor, height * factor);
    draw(Painter(large, factor));
    return large.Reduced(factor);
}

void Painter::Tint(const Shape& shape, Rgb color, double amount) const {
    ForEachPixel(shape.box, [&](int px, int py, double x, double y) {
        const Pixel p = canvas_->At(px, py);
        // Pixels with no alpha are skipped, so a tint colours what is drawn without adding to it.
        if (p.alpha > 0 && shape.inside(x, y)) canvas_->Recolour(px, py, Mix(p.color, color, amount));
    });
}

// Gives the same value for the same arguments, so pictures come out alike on each run. The
// arithmetic is unsigned, where overflow wraps by definition; the low 24 bits are divided by 2^24,
// so the result is at least 0 and below 1.
double Hash(int x, int y, int seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ std::uint32_t(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

double Noise(double x, double y, int period, int seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = x - fx, ty = y - fy;
    // Smoothed weights with zero slope at both ends, so the lattice cells do not show as creases.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // Wraps the lattice so that the noise repeats every period units and tiles without a seam.
        // The second remainder handles negative positions: with period 8, -1 gives -1, then 7. The
        // period must be above 0.
        const int wx = ((ix + i) % period + period) % period, wy = ((iy + j) % period + period) % period;
        return Hash(wx, wy, seed);
    };
    const double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

double Fractal(double x, double y, int period, int octaves, int seed) {
    double sum = 0, weight = 0, amp = 1, freq = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency, so each layer still repeats over the same distance
        // in x and y. The changed seed keeps the layers from being scaled copies of one another.
        sum += amp * Noise(x * freq, y * freq, period * int(freq), seed + o * 101);
        weight += amp;
        amp *= 0.5;
        freq *= 2;
    }
    // Dividing by the summed weights, 1.75 for three octaves, brings the result back to the range
    // of Noise. At least one octave is needed, or this is 0 / 0.
    return sum / weight;
}

}  // namespace assetgen
