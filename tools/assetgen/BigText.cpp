#include "BigText.h"

#include <algorithm>
#include <cmath>

#include "PixelFont.h"

namespace assetgen {

namespace {

constexpr double Sigma = 0.5;
constexpr int GridSteps = 8;  // field samples per glyph pixel
// Field level at the edge of a stroke a little bolder than one glyph pixel.
constexpr double BodyLevel = 0.42;

// The field level at a given distance outside a straight stroke's edge.
double LevelOutside(double extra) {
    const double r = 0.72 + extra;
    return std::sqrt(2 * Pi) * Sigma * std::exp(-r * r / (2 * Sigma * Sigma));
}

}  // namespace

BigText::BigText(std::string_view text, double unit, double spacing) : unit_(unit) {
    // Ink on a grid of half glyph pixels, so that letters may stand at fractional spacing;
    // each half cell is a Gaussian bump of a quarter weight. The bumps are separable, so the
    // field is summed along rows first and then down the columns.
    const int step = int(std::lround((GlyphColumns + spacing) * 2));
    const int halfColumns = margin_ * 4 + step * int(text.size());
    const int halfRows = (GlyphRows + margin_ * 2) * 2;
    std::vector<bool> ink(std::size_t(halfColumns * halfRows), false);
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int y = 0; y < GlyphRows; ++y)
            for (int x = 0; x < GlyphColumns; ++x)
                if (GlyphInk(text[i], x, y))
                    for (int s = 0; s < 4; ++s) {
                        const int hx = margin_ * 2 + int(i) * step + x * 2 + s % 2;
                        const int hy = margin_ * 2 + y * 2 + s / 2;
                        ink[std::size_t(hy * halfColumns + hx)] = true;
                    }
    gridWidth_ = halfColumns * GridSteps / 2 + 1;
    gridHeight_ = halfRows * GridSteps / 2 + 1;
    auto bump = [](double d) { return std::exp(-d * d / (2 * Sigma * Sigma)); };
    constexpr int Reach = 6;  // half cells beyond which a bump is negligible
    std::vector<double> rows(std::size_t(halfRows * gridWidth_), 0.0);
    for (int hy = 0; hy < halfRows; ++hy)
        for (int i = 0; i < gridWidth_; ++i) {
            const double u = double(i) / GridSteps;
            const int centre = int(u * 2);
            double sum = 0;
            for (int hx = std::max(0, centre - Reach); hx <= std::min(halfColumns - 1, centre + Reach); ++hx)
                if (ink[std::size_t(hy * halfColumns + hx)]) sum += 0.25 * bump(u - (hx + 0.5) / 2);
            rows[std::size_t(hy * gridWidth_ + i)] = sum;
        }
    grid_.assign(std::size_t(gridWidth_ * gridHeight_), 0.0);
    for (int j = 0; j < gridHeight_; ++j) {
        const double v = double(j) / GridSteps;
        const int centre = int(v * 2);
        for (int hy = std::max(0, centre - Reach); hy <= std::min(halfRows - 1, centre + Reach); ++hy) {
            const double w = bump(v - (hy + 0.5) / 2);
            for (int i = 0; i < gridWidth_; ++i)
                grid_[std::size_t(j * gridWidth_ + i)] += w * rows[std::size_t(hy * gridWidth_ + i)];
        }
    }
    const int inkColumns = step * int(text.size()) - int(std::lround(spacing * 2));
    width_ = (inkColumns / 2.0 + margin_ * 2) * unit_;
    height_ = (GlyphRows + margin_ * 2) * unit_;
}

double BigText::GridAt(double u, double v) const {
    const double gx = std::clamp(u * GridSteps, 0.0, gridWidth_ - 1.001),
                 gy = std::clamp(v * GridSteps, 0.0, gridHeight_ - 1.001);
    const int ix = int(gx), iy = int(gy);
    const double tx = gx - ix, ty = gy - iy;
    auto at = [this](int x, int y) { return grid_[std::size_t(y * gridWidth_ + x)]; };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

BigText::Sample BigText::FieldAt(double x, double y) const {
    const double u = x / unit_, v = y / unit_;
    constexpr double h = 1.0 / GridSteps;
    return {GridAt(u, v), (GridAt(u + h, v) - GridAt(u - h, v)) / (2 * h),
            (GridAt(u, v + h) - GridAt(u, v - h)) / (2 * h)};
}

void BigText::Draw(const Painter& painter, double x, double y, const BigTextStyle& style) const {
    const Box box{x, y, x + width_, y + height_};
    auto above = [this, x, y](double level) {
        return [this, x, y, level](double px, double py) { return GridAt((px - x) / unit_, (py - y) / unit_) > level; };
    };
    if (style.glowWidth > 0) {
        // The pictures have no partial transparency, so the halo is an opaque plate that
        // fades from the glow colour near the letters to near black at its edge.
        const double inner = LevelOutside(style.outlineWidth), outer = LevelOutside(style.glowWidth);
        painter.Fill({box, above(outer)}, [&](double px, double py) {
            const double f = GridAt((px - x) / unit_, (py - y) / unit_);
            const double t =
                std::clamp((std::log(f) - std::log(outer)) / (std::log(inner) - std::log(outer)), 0.0, 1.0);
            return Mix(Darker(style.glow, 0.88), style.glow, style.glowStrength * t * t);
        });
    }
    painter.Fill({box, above(LevelOutside(style.outlineWidth))}, style.outline);
    const double top = y + margin_ * unit_, bottom = y + (margin_ + GlyphRows) * unit_;
    painter.Fill({box, above(BodyLevel)}, [&](double px, double py) {
        const Sample s = FieldAt(px - x, py - y);
        const Rgb base = Mix(style.top, style.bottom, std::clamp((py - top) / (bottom - top), 0.0, 1.0));
        // The field's slope stands in for the surface normal of a rounded stroke.
        const double nx = -s.dx, ny = -s.dy;
        const double len = std::sqrt(nx * nx + ny * ny + 1.0);
        const double light = (-0.6 * nx - 0.8 * ny) / len;
        return light > 0 ? Lighter(base, style.emboss * light) : Darker(base, -style.emboss * light * 0.8);
    });
}

void BigText::DrawDepth(const Painter& painter, double x, double y, double dx, double dy, int steps, Rgb nearColour,
                        Rgb farColour, double outlineWidth) const {
    const Box box{x, y, x + width_ + dx * steps, y + height_ + dy * steps};
    const double level = LevelOutside(outlineWidth);
    // the nearest step that covers a point decides its shade
    auto nearestStep = [=, this](double px, double py) {
        for (int i = 1; i <= steps; ++i)
            if (GridAt((px - x - dx * i) / unit_, (py - y - dy * i) / unit_) > level) return i;
        return 0;
    };
    painter.Fill({box, [=](double px, double py) { return nearestStep(px, py) > 0; }}, [=](double px, double py) {
        return Mix(nearColour, farColour, double(nearestStep(px, py) - 1) / std::max(1, steps - 1));
    });
}

}  // namespace assetgen
