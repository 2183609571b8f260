#pragma once
// A picture in the display's 16-bit format (RGB565), and the drawing operations onto it.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

// Left, top, right, bottom; right and bottom just outside.
struct NDX_Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const NDX_Rect&) const = default;
};

// One draw onto a surface that records them: the source picture's name, the source
// rectangle and the target rectangle before clipping.
struct NDX_DrawRecord {
    std::string Picture;
    NDX_Rect Source, Target;
};

class NDX_Surface {
public:
    NDX_Surface() = default;
    explicit NDX_Surface(std::string name) : name_(std::move(name)) {}

    // Creates a blank surface of the given size, all pixels 0.
    void Create(int width, int height);
    // Reads a BMP (8-bit plain or RLE8, 24-bit) and converts it; false leaves the surface empty.
    bool LoadBitmap(const std::string& path);
    // Saves the picture as a 24-bit BMP.
    bool SaveBitmap24(const std::string& path) const;

    // Blit and StretchBlit from this surface then skip pixels equal to key.
    void SetColorKey(std::uint16_t key) {
        key_ = key;
        keyed_ = true;
    }

    void Blit(const NDX_Surface& source, int x, int y, NDX_Rect sourceRect);
    void StretchBlit(const NDX_Surface& source, NDX_Rect sourceRect, NDX_Rect targetRect);
    void FillSurface(std::uint16_t colour);
    // Alpha-blends a 32-bit ARGB image (for system-font text) with its top-left at (x, y).
    void BlendArgb(const std::uint32_t* argb, int width, int height, int pitchPixels, int x, int y);

    int Width() const { return width_; }
    int Height() const { return height_; }
    NDX_Rect Bounds() const { return {0, 0, width_, height_}; }
    bool Empty() const { return pixels_.empty(); }
    const std::string& Name() const { return name_; }
    std::uint16_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, std::uint16_t value) { pixels_[static_cast<size_t>(y) * width_ + x] = value; }
    const std::uint16_t* Pixels() const { return pixels_.data(); }

    // Draws onto this surface are appended here while it is set.
    std::vector<NDX_DrawRecord>* DrawLog = nullptr;
    void Record(const std::string& picture, NDX_Rect source, NDX_Rect target) {
        if (DrawLog) DrawLog->push_back({picture, source, target});
    }

private:
    // Blit without recording it.
    void Copy(const NDX_Surface& source, int x, int y, NDX_Rect sourceRect);

    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint16_t> pixels_;
    std::uint16_t key_ = 0;
    bool keyed_ = false;
};

}  // namespace orvanta
