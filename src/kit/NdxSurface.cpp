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
    Record(source.Name(), s, d);
    if (PictureFree) return;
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

    // Each target pixel takes the source pixel at the same proportion of the rectangle:
    // s.Left + (dx - d.Left) * s.Width() / d.Width(), and so for rows. Those columns grow with
    // dx, so the target columns whose source column lies inside the picture are one run.
    static ORVANTA_THREAD_LOCAL ColumnMap columns;
    columns.Prepare(s.Width(), d.Width(), x0 - d.Left, x1 - x0);
    int begin = 0, end = columns.Count();
    while (begin < end && s.Left + columns.Column(begin) < 0) ++begin;
    while (end > begin && s.Left + columns.Column(end - 1) >= source.width_) --end;
    if (begin == end) return;
    // The source row of each target row from y0 on, as far as the picture goes.
    const std::uint8_t* keyRows = source.KeyRows();
    static ORVANTA_THREAD_LOCAL std::vector<StretchRow> rows;
    rows.clear();
    for (ScaledSteps sy(y0 - d.Top, s.Height(), d.Height()); y0 + static_cast<int>(rows.size()) < y1; sy.Next()) {
        const long long row = s.Top + sy.Value();
        if (row >= source.height_) break;
        if (row < 0)
            rows.push_back({});
        else
            rows.push_back({&source.pixels_[static_cast<size_t>(row) * static_cast<size_t>(source.width_)],
                            keyRows && keyRows[row]});
    }
    columns.Gather(&pixels_[At(x0, y0)], width_, rows, source.width_, s.Left, begin, end, source.key_);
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
