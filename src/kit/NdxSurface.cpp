#include "kit/NdxSurface.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "kit/BitmapFile.h"
#include "kit/FileHeaders.h"
#include "kit/FileLimits.h"
#include "kit/KeptPictures.h"
#include "kit/PixelRows.h"
#include "kit/StringList.h"
#include "kit/ThreadLocal.h"

namespace orvanta {

void NDX_Surface::Create(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    keyRowsKnown_ = false;
}

bool NDX_Surface::LoadBitmap(const std::string& path) {
    const PictureLookUp kept = LookUpPicture(path);
    if (kept.Picture) {
        width_ = kept.Picture->Width;
        height_ = kept.Picture->Height;
        pixels_ = kept.Picture->Pixels;
        return true;
    }
    DecodedBitmap bitmap;
    std::string refusal;
    const auto bytes = ReadFileBytes(path, MaxPictureFileBytes, &refusal);
    if (!bytes || !DecodeBitmap(*bytes, bitmap, &refusal)) {
        ReportRefusedFile(name_.empty() ? path : name_, refusal);
        pixels_.clear();
        width_ = height_ = 0;
        return false;
    }
    if (kept.Stamp) KeepPicture(path, *kept.Stamp, bitmap);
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

const std::uint8_t* NDX_Surface::FindKeyRows() const {
    keyRows_.assign(static_cast<size_t>(height_), 0);
    for (int row = 0; row < height_; ++row) {
        const std::uint16_t* p = &pixels_[At(0, row)];
        keyRows_[static_cast<size_t>(row)] = std::find(p, p + width_, key_) != p + width_;
    }
    keyRowsKnown_ = true;
    return keyRows_.data();
}

void NDX_Surface::Copy(const NDX_Surface& source, int x, int y, NDX_Rect r) {
    if (source.Empty() || Empty()) return;
    // Trim to the source picture, then to this surface, moving the target with the source.
    if (r.Left < 0) {
        x -= r.Left;
        r.Left = 0;
    }
    if (r.Top < 0) {
        y -= r.Top;
        r.Top = 0;
    }
    r.Right = std::min(r.Right, source.width_);
    r.Bottom = std::min(r.Bottom, source.height_);
    if (x < 0) {
        r.Left -= x;
        x = 0;
    }
    if (y < 0) {
        r.Top -= y;
        y = 0;
    }
    r.Right = std::min(r.Right, r.Left + (width_ - x));
    r.Bottom = std::min(r.Bottom, r.Top + (height_ - y));
    const int w = r.Width();
    if (w <= 0 || r.Height() <= 0) return;
    const std::uint16_t* from = &source.pixels_[source.At(r.Left, r.Top)];
    std::uint16_t* to = &pixels_[At(x, y)];
    const std::uint8_t* keyRows = source.KeyRows();
    const std::uint16_t key = source.key_;
    for (int sy = r.Top; sy < r.Bottom; ++sy, from += source.width_, to += width_) {
        if (keyRows && keyRows[sy])
            CopyPixelsKeyed(to, from, w, key);
        else
            CopyPixels(to, from, w);
    }
}

void NDX_Surface::StretchBlit(const NDX_Surface& source, NDX_Rect s, NDX_Rect d) {
    if (DrawLog) Record(source.Name(), s, d);
    if (PictureFree) return;
    // Spelt out: the page's build would call Width() and Height() rather than inline them.
    const int sw = s.Right - s.Left, sh = s.Bottom - s.Top, dw = d.Right - d.Left, dh = d.Bottom - d.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    if (source.Empty() || Empty()) return;
    // Same size: a plain copy, which is much quicker (the scrolling background is two of these).
    if (sw == dw && sh == dh) {
        Copy(source, d.Left, d.Top, s);
        return;
    }
    // Each target pixel takes the source pixel at the same proportion of the rectangle:
    // s.Left + (dx - d.Left) * sw / dw, and so for rows. Those grow with dx and dy, so the
    // target rows whose source row lies inside the picture are one run, as are the columns.
    // The target's rows, counted from d.Top, that lie in this surface and take one of the picture's.
    const long long top = s.Top, visibleTop = std::max(d.Top, 0) - d.Top;
    const long long row0 = std::max(visibleTop, FirstReaching(-top, sh, dh));
    const long long row1 =
        std::min<long long>(std::min(d.Bottom, height_) - d.Top, FirstReaching(source.height_ - top, sh, dh));
    const int x0 = std::max(d.Left, 0), x1 = std::min(d.Right, width_);
    if (x0 >= x1 || row0 >= row1) return;
    static ORVANTA_THREAD_LOCAL ColumnMap columns;
    columns.Prepare(sw, dw, x0 - d.Left, x1 - x0);
    const StretchRows rows{source.pixels_.data(),        source.width_, source.KeyRows(), top, {row0, sh, dh},
                           static_cast<int>(row1 - row0)};
    columns.Gather(&pixels_[At(x0, static_cast<int>(d.Top + row0))], width_, rows, s.Left, source.key_);
}

// Black, the one fill the game makes every frame, is a single memset: an element loop costs a
// third of a frame in unoptimised and sanitizer builds.
void NDX_Surface::FillSurface(std::uint16_t colour) {
    if (pixels_.empty() || PictureFree) return;
    if ((colour >> 8) == (colour & 0xFFu))
        std::memset(pixels_.data(), colour & 0xFF, pixels_.size() * sizeof pixels_[0]);
    else
        std::fill(pixels_.begin(), pixels_.end(), colour);
}

NDX_BlendImage NDX_BlendImage::FromArgb(const std::uint32_t* argb, int width, int height, int pitchPixels) {
    NDX_BlendImage image;
    image.Width = std::max(width, 0);
    image.Height = std::max(height, 0);
    const size_t count = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
    image.Red.resize(count);
    image.Green.resize(count);
    image.Blue.resize(count);
    image.Rest.resize(count);
    image.Rows.assign(static_cast<size_t>(image.Height), {0, 0});
    for (int j = 0; j < image.Height; ++j) {
        auto& row = image.Rows[static_cast<size_t>(j)];
        for (int i = 0; i < image.Width; ++i) {
            const std::uint32_t c =
                argb[static_cast<size_t>(j) * static_cast<size_t>(pitchPixels) + static_cast<size_t>(i)];
            const unsigned a = c >> 24;
            const size_t k = static_cast<size_t>(j) * static_cast<size_t>(image.Width) + static_cast<size_t>(i);
            image.Red[k] = static_cast<std::uint16_t>(((c >> 16) & 255) * a);
            image.Green[k] = static_cast<std::uint16_t>(((c >> 8) & 255) * a);
            image.Blue[k] = static_cast<std::uint16_t>((c & 255) * a);
            image.Rest[k] = static_cast<std::uint16_t>(255 - a);
            if (a == 0) continue;
            if (row.second == 0) row.first = i;
            row.second = i + 1;
        }
    }
    return image;
}

// A pixel of alpha 0 comes out as it went in, so each row is blended from its first to its
// last showing pixel without a test.
void NDX_Surface::Blend(const NDX_BlendImage& image, int x, int y) {
    if (PictureFree) return;
    const int j0 = std::max(0, -y), j1 = std::min(image.Height, height_ - y);
    for (int j = j0; j < j1; ++j) {
        const auto [first, last] = image.Rows[static_cast<size_t>(j)];
        const int i0 = std::max(first, -x), i1 = std::min(last, width_ - x);
        if (i0 >= i1) continue;
        const size_t k = static_cast<size_t>(j) * static_cast<size_t>(image.Width) + static_cast<size_t>(i0);
        BlendPixels(&pixels_[At(x + i0, y + j)], &image.Red[k], &image.Green[k], &image.Blue[k], &image.Rest[k],
                    i1 - i0);
    }
}

}  // namespace orvanta
