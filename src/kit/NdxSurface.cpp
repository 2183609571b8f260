#include "kit/NdxSurface.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "kit/BitmapFile.h"
#include "kit/FileHeaders.h"
#include "kit/StringList.h"

namespace orvanta {

void NDX_Surface::Create(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
}

bool NDX_Surface::LoadBitmap(const std::string& path) {
    DecodedBitmap bitmap;
    std::string refusal;
    const auto bytes = ReadFileBytes(path);
    if (!bytes || !DecodeBitmap(*bytes, bitmap, &refusal)) {
        if (!refusal.empty()) ReportRefusedFile(path, refusal);
        pixels_.clear();
        width_ = height_ = 0;
        return false;
    }
    width_ = bitmap.Width;
    height_ = bitmap.Height;
    pixels_ = std::move(bitmap.Pixels);
    return true;
}

bool NDX_Surface::SaveBitmap24(const std::string& path) const {
    if (Empty()) return false;
    const std::string bytes = EncodeBitmap24(pixels_.data(), width_, height_);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

void NDX_Surface::Blit(const NDX_Surface& source, int x, int y, NDX_Rect r) {
    Record(source.Name(), r, {x, y, x + r.Width(), y + r.Height()});
    Copy(source, x, y, r);
}

void NDX_Surface::Copy(const NDX_Surface& source, int x, int y, NDX_Rect r) {
    if (source.Empty() || Empty()) return;
    // Trim to the source picture, then to this surface, moving the target with the source.
    if (r.Left < 0) { x -= r.Left; r.Left = 0; }
    if (r.Top < 0) { y -= r.Top; r.Top = 0; }
    r.Right = std::min(r.Right, source.width_);
    r.Bottom = std::min(r.Bottom, source.height_);
    if (x < 0) { r.Left -= x; x = 0; }
    if (y < 0) { r.Top -= y; y = 0; }
    r.Right = std::min(r.Right, r.Left + (width_ - x));
    r.Bottom = std::min(r.Bottom, r.Top + (height_ - y));
    const int w = r.Width();
    if (w <= 0 || r.Height() <= 0) return;
    for (int sy = r.Top; sy < r.Bottom; ++sy) {
        const std::uint16_t* from = &source.pixels_[static_cast<size_t>(sy) * source.width_ + r.Left];
        std::uint16_t* to = &pixels_[static_cast<size_t>(y + sy - r.Top) * width_ + x];
        if (!source.keyed_) {
            std::memcpy(to, from, static_cast<size_t>(w) * 2);
            continue;
        }
        const std::uint16_t key = source.key_;
        for (int i = 0; i < w; ++i)
            if (from[i] != key) to[i] = from[i];
    }
}

void NDX_Surface::StretchBlit(const NDX_Surface& source, NDX_Rect s, NDX_Rect d) {
    Record(source.Name(), s, d);
    if (d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0) return;
    if (source.Empty() || Empty()) return;
    // Same size: a plain copy, which is much quicker (the scrolling background is two of these).
    if (s.Width() == d.Width() && s.Height() == d.Height()) {
        Copy(source, d.Left, d.Top, s);
        return;
    }
    const int x0 = std::max(d.Left, 0), x1 = std::min(d.Right, width_);
    const int y0 = std::max(d.Top, 0), y1 = std::min(d.Bottom, height_);
    if (x0 >= x1 || y0 >= y1) return;

    // Each target pixel takes the source pixel at the same proportion of the rectangle.
    static thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(x1 - x0));
    for (int dx = x0; dx < x1; ++dx) {
        const int sx = s.Left + static_cast<int>(static_cast<long long>(dx - d.Left) * s.Width() / d.Width());
        columns[static_cast<size_t>(dx - x0)] = (sx >= 0 && sx < source.width_) ? sx : -1;
    }
    const bool keyed = source.keyed_;
    const std::uint16_t key = source.key_;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = s.Top + static_cast<int>(static_cast<long long>(dy - d.Top) * s.Height() / d.Height());
        if (sy < 0 || sy >= source.height_) continue;
        const std::uint16_t* from = &source.pixels_[static_cast<size_t>(sy) * source.width_];
        std::uint16_t* to = &pixels_[static_cast<size_t>(dy) * width_ + x0];
        for (int i = 0; i < x1 - x0; ++i) {
            const int sx = columns[static_cast<size_t>(i)];
            if (sx < 0) continue;
            const std::uint16_t p = from[sx];
            if (!keyed || p != key) to[i] = p;
        }
    }
}

// Black, the one fill the game makes every frame, is a single memset: an element loop costs a
// third of a frame in unoptimised and sanitizer builds.
void NDX_Surface::FillSurface(std::uint16_t colour) {
    if (pixels_.empty()) return;
    if ((colour >> 8) == (colour & 0xFFu))
        std::memset(pixels_.data(), colour & 0xFF, pixels_.size() * sizeof pixels_[0]);
    else
        std::fill(pixels_.begin(), pixels_.end(), colour);
}

void NDX_Surface::BlendArgb(const std::uint32_t* argb, int width, int height, int pitchPixels, int x, int y) {
    for (int j = 0; j < height; ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= height_) continue;
        for (int i = 0; i < width; ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= width_) continue;
            const std::uint32_t c = argb[static_cast<size_t>(j) * pitchPixels + i];
            const unsigned a = c >> 24;
            if (a == 0) continue;
            std::uint16_t& p = pixels_[static_cast<size_t>(ty) * width_ + tx];
            const unsigned br = ((p >> 11) & 31) * 255 / 31, bg = ((p >> 5) & 63) * 255 / 63, bb = (p & 31) * 255 / 31;
            const unsigned r = (((c >> 16) & 255) * a + br * (255 - a)) / 255;
            const unsigned g = (((c >> 8) & 255) * a + bg * (255 - a)) / 255;
            const unsigned b = ((c & 255) * a + bb * (255 - a)) / 255;
            p = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        }
    }
}

}  // namespace orvanta
