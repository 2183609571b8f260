#pragma once
// A picture in the display's 16-bit format (RGB565), and the drawing operations onto it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

// Left, top, right, bottom; right and bottom just outside.
struct NDX_Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const NDX_Rect&) const = default;
};

// A picture to alpha-blend (system-font text), prepared once so a blend is plain arithmetic:
// per pixel its colour channels already weighted by its alpha, and the weight 255 - alpha
// left to the background; per row the columns from the first to the last pixel that shows.
struct NDX_BlendImage {
    int Width = 0, Height = 0;
    std::vector<std::uint16_t> Red, Green, Blue, Rest;
    std::vector<std::pair<int, int>> Rows;  // [first, last + 1); empty where nothing shows

    // From 32-bit ARGB pixels, pitchPixels apart from row to row.
    static NDX_BlendImage FromArgb(const std::uint32_t* argb, int width, int height, int pitchPixels);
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
    // A refusal is reported under the surface's name (as the game names the file) when it has one.
    bool LoadBitmap(const std::string& path);
    // Saves the picture as a 24-bit BMP.
    bool SaveBitmap24(const std::string& path) const;

    // Blit and StretchBlit from this surface then skip pixels equal to key.
    void SetColorKey(std::uint16_t key) {
        key_ = key;
        keyed_ = true;
        keyRowsKnown_ = false;
    }

    // Inline: a picture-free replay makes hundreds of these a frame, each only two tests.
    void Blit(const NDX_Surface& source, int x, int y, NDX_Rect r) {
        if (DrawLog) Record(source.Name(), r, {x, y, x + r.Width(), y + r.Height()});
        if (!PictureFree) Copy(source, x, y, r);
    }
    void StretchBlit(const NDX_Surface& source, NDX_Rect sourceRect, NDX_Rect targetRect);
    void FillSurface(std::uint16_t colour);
    // Alpha-blends an image (system-font text) with its top-left at (x, y).
    void Blend(const NDX_BlendImage& image, int x, int y);

    int Width() const { return width_; }
    int Height() const { return height_; }
    NDX_Rect Bounds() const { return {0, 0, width_, height_}; }
    bool Empty() const { return pixels_.empty(); }
    const std::string& Name() const { return name_; }
    std::uint16_t Pixel(int x, int y) const { return pixels_[At(x, y)]; }
    void SetPixel(int x, int y, std::uint16_t value) {
        pixels_[At(x, y)] = value;
        keyRowsKnown_ = false;
    }
    const std::uint16_t* Pixels() const { return pixels_.data(); }

    // Picture-free: draws are recorded but no pixel changes, for replays that only need the
    // game's state (the hall's verification).
    bool PictureFree = false;
    // Draws onto this surface are appended here while it is set.
    std::vector<NDX_DrawRecord>* DrawLog = nullptr;
    void Record(const std::string& picture, NDX_Rect source, NDX_Rect target) {
        if (DrawLog) DrawLog->push_back({picture, source, target});
    }
    // Neither drawn nor recorded: a draw onto this surface leaves no trace, so a caller may
    // skip the work of making it.
    bool Unseen() const { return PictureFree && !DrawLog; }

private:
    // The index of pixel (x, y) in pixels_.
    size_t At(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    // Blit without recording it.
    void Copy(const NDX_Surface& source, int x, int y, NDX_Rect sourceRect);
    // Without a colour key none; with one, a flag for every row: 1 where the row holds the key.
    // Rows without it are copied whole. Worked out at the first draw after the pixels or the
    // key changed.
    const std::uint8_t* KeyRows() const {
        if (!keyed_) return nullptr;
        return keyRowsKnown_ ? keyRows_.data() : FindKeyRows();
    }
    const std::uint8_t* FindKeyRows() const;

    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint16_t> pixels_;
    std::uint16_t key_ = 0;
    bool keyed_ = false;
    mutable std::vector<std::uint8_t> keyRows_;
    mutable bool keyRowsKnown_ = false;
};

}  // namespace orvanta
