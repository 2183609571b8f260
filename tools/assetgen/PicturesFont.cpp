// images/font.bmp (15 x 23 cells, a bright row and a dimmed row) and images/font-small.bmp
// (10 x 15 cells). The game draws each cell without its first pixel row and column, so those
// stay transparent.

#include <vector>

#include "BmpWriter.h"
#include "Pictures.h"
#include "PixelFont.h"

namespace assetgen {

namespace {

// A glyph as a grid of inked pixels at some scale.
struct Ink {
    int width, height;
    std::vector<bool> on;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && on[std::size_t(y * width + x)];
    }
};

Ink GlyphInkOf(char c) {
    Ink ink{GlyphColumns, GlyphRows, std::vector<bool>(static_cast<std::size_t>(GlyphColumns) * GlyphRows)};
    for (int y = 0; y < GlyphRows; ++y)
        for (int x = 0; x < GlyphColumns; ++x) ink.on[std::size_t(y * GlyphColumns + x)] = GlyphInk(c, x, y);
    return ink;
}

// Doubles the glyph and fills the inner corners of its 45-degree steps, so diagonals read as
// strokes rather than staircases; outer corners stay square.
Ink Scale2x(const Ink& in) {
    Ink out{in.width * 2, in.height * 2, std::vector<bool>(std::size_t(in.width * in.height * 4))};
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const bool p = in.At(x, y), a = in.At(x, y - 1), b = in.At(x + 1, y), c = in.At(x - 1, y),
                       d = in.At(x, y + 1);
            bool e[4] = {p, p, p, p};
            if (c == a && c != d && a != b) e[0] = p || a;
            if (a == b && a != c && b != d) e[1] = p || b;
            if (d == c && d != b && c != a) e[2] = p || c;
            if (b == d && b != a && d != c) e[3] = p || d;
            for (int i = 0; i < 4; ++i) out.on[std::size_t((y * 2 + i / 2) * out.width + x * 2 + i % 2)] = e[i];
        }
    return out;
}

struct FontLook {
    Rgb top, bottom, outline;
};

// Draws ink at (x0, y0): a vertical gradient body in an eight-way outline.
void DrawGlyph(Canvas& canvas, const Ink& ink, int x0, int y0, const FontLook& look) {
    for (int y = -1; y <= ink.height; ++y)
        for (int x = -1; x <= ink.width; ++x) {
            if (ink.At(x, y)) {
                const double t = double(y) / double(ink.height - 1);
                Rgb c = Mix(look.top, look.bottom, t);
                // a lit top edge on every stroke
                if (!ink.At(x, y - 1)) c = Lighter(c, 0.35);
                canvas.Set(x0 + x, y0 + y, c);
                continue;
            }
            bool edge = false;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) edge = edge || ink.At(x + i, y + j);
            if (edge) canvas.Set(x0 + x, y0 + y, look.outline);
        }
}

void WriteFont(const std::filesystem::path& path, int cellWidth, int cellHeight, bool doubled,
               const std::vector<FontLook>& rows) {
    Canvas canvas(cellWidth * int(FontAlphabet.size()), cellHeight * int(rows.size()));
    for (std::size_t i = 0; i < FontAlphabet.size(); ++i) {
        const Ink ink = doubled ? Scale2x(GlyphInkOf(FontAlphabet[i])) : GlyphInkOf(FontAlphabet[i]);
        // centred in the part of the cell that is drawn (right of column 0, below row 0)
        const int x0 = int(i) * cellWidth + 1 + (cellWidth - 1 - ink.width) / 2;
        const int y0 = 1 + (cellHeight - 1 - ink.height) / 2;
        for (std::size_t r = 0; r < rows.size(); ++r) DrawGlyph(canvas, ink, x0, y0 + int(r) * cellHeight, rows[r]);
    }
    WriteBmp(path, canvas, ColourKey::Black);
}

}  // namespace

void WriteFontPictures(const std::filesystem::path& images) {
    const FontLook gold{Hex(0xFFF6B0), Hex(0xF07818), Hex(0x4A1C10)};
    const FontLook dimmed{Hex(0x8C90A8), Hex(0x50546C), Hex(0x1C1E2C)};
    const FontLook ice{Hex(0xFFFFFF), Hex(0x9CCCFF), Hex(0x14205A)};
    WriteFont(images / "font.bmp", 15, 23, true, {gold, dimmed});
    WriteFont(images / "font-small.bmp", 10, 15, false, {ice});
}

}  // namespace assetgen
