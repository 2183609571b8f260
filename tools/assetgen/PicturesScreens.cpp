// images/levels.bmp (the load-level panel with its two scroll buttons) and images/red.bmp (the
// marker beside the chosen entry). Both keyed black.

#include "BmpWriter.h"
#include "Pictures.h"

namespace assetgen {

namespace {

// The game places the picture at (575, 80) and takes its top 70 rows as the up button and its
// bottom 70 rows as the down button.
constexpr int PanelWidth = 160;
constexpr int PanelHeight = 440;
constexpr int ButtonHeight = 70;

const Rgb Frame = Hex(0xD8A040);
const Rgb ButtonFace = Hex(0x5A4ACB);

void DrawScrollButton(const Painter& p, double top, bool up) {
    const double y0 = top + 5, y1 = top + ButtonHeight - 5;
    p.Fill(RoundRect(6, y0, PanelWidth - 6, y1, 14),
           VerticalGradient(y0, Lighter(Frame, 0.4), y1, Darker(Frame, 0.45)));
    p.Fill(RoundRect(9, y0 + 3, PanelWidth - 9, y1 - 3, 11),
           VerticalGradient(y0, Lighter(ButtonFace, 0.3), y1, Darker(ButtonFace, 0.4)));
    p.Fill(RoundRect(13, y0 + 5, PanelWidth - 13, (y0 + y1) / 2, 8), Lighter(ButtonFace, 0.35), 0.4);
    const double cx = PanelWidth / 2.0, cy = (y0 + y1) / 2, h = up ? -1 : 1;
    const std::vector<double> arrow = {cx - 24, cy - 9 * h, cx + 24, cy - 9 * h, cx, cy + 14 * h};
    p.Translated(1.5, 2).Fill(Polygon(arrow), Darker(ButtonFace, 0.6));
    p.Fill(Polygon(arrow), VerticalGradient(cy - 14, Hex(0xFFF8C8), cy + 14, Hex(0xFFB830)));
}

void WriteLevels(const std::filesystem::path& path) {
    const Canvas panel = Render(PanelWidth, PanelHeight, 3, [](const Painter& p) {
        const double top = ButtonHeight + 2, bottom = PanelHeight - ButtonHeight - 2;
        p.Fill(RoundRect(2, top, PanelWidth, bottom, 10),
               VerticalGradient(top, Lighter(Frame, 0.3), bottom, Darker(Frame, 0.4)));
        p.Fill(RoundRect(6, top + 4, PanelWidth - 4, bottom - 4, 7),
               VerticalGradient(top, Hex(0x1E2260), bottom, Hex(0x12143A)));
        // a faint rule under every list entry (entries stand 28 pixels apart from y 86)
        for (int k = 1; k <= 10; ++k) {
            const double y = 86 + 28 * (k - 1) + 25;
            p.Fill(Rect(22, y, PanelWidth - 10, y + 1), Hex(0x2C3278));
        }
        DrawScrollButton(p, 0, true);
        DrawScrollButton(p, PanelHeight - ButtonHeight, false);
    });
    WriteBmp(path, panel, ColourKey::Black);
}

void WriteMarker(const std::filesystem::path& path) {
    const Canvas marker = Render(10, 14, 8, [](const Painter& p) {
        p.Fill(Polygon({0, 0, 10, 7, 0, 14}), Hex(0x7A0A10));
        p.Fill(Polygon({1, 2, 8, 7, 1, 12}), VerticalGradient(2, Hex(0xFF7A6A), 12, Hex(0xD81A1A)));
        p.Fill(Polygon({1, 2, 8, 7, 1, 5}), Hex(0xFFB0A0), 0.6);
    });
    WriteBmp(path, marker, ColourKey::Black);
}

}  // namespace

void WriteScreenPictures(const std::filesystem::path& images) {
    WriteLevels(images / "levels.bmp");
    WriteMarker(images / "red.bmp");
}

}  // namespace assetgen
