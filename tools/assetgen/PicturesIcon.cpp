// The desktop icon, the dragon in a bubble: icon/orvanta.xpm, an X pixmap (a text format
// every desktop reads), and icon/hicolor/NxN/apps/orvanta.png for the icon theme, each size
// painted afresh rather than scaled from another. The web page's icons are the same picture
// in icon/web/: the sizes browsers ask for, and one to be cut to the phone's own shape.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FileOutput.h"
#include "Pictures.h"
#include "PngWriter.h"
#include "SpriteArt.h"

namespace assetgen {

namespace {

constexpr int XpmSize = 64;
constexpr int ThemeSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int WebSizes[] = {32, 180, 192, 512};
constexpr int WebMaskableSize = 512;
constexpr std::uint32_t IconBackground = 0x1B2A5C;

// The icon on a 40-unit cell.
void DrawIcon(const Painter& cell) {
    cell.Fill(Circle(20, 20, 19.5), Hex(IconBackground));
    DrawDragon(cell.Translated(20, 21).Scaled(1.2).Translated(-27, -12.75), {});
    DrawBubble(cell, 20, 20, 19.5);
}

Canvas IconCanvas(int size) {
    Canvas icon = Render(size, size, 4, [size](const Painter& p) { DrawIcon(p.Scaled(size / 40.0)); });
    icon.AddOutline(SpriteInk, 0.7);
    return icon;
}

// A phone may cut its icons to any shape that keeps the middle 80%: the bubble sits inside
// that circle, on the bubble's blue out to the edges.
Canvas MaskableIconCanvas(int size) {
    return Render(size, size, 4, [size](const Painter& p) {
        p.Fill(Rect(0, 0, size, size), Hex(IconBackground));
        DrawIcon(p.Scaled(size / 40.0).Translated(20, 20).Scaled(0.75).Translated(-20, -20));
    });
}

// Two characters per pixel: 4 bits per channel give at most 4096 colours, and 64 symbols
// squared name them all.
std::string Xpm(const Canvas& c) {
    static const char symbols[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
    auto quantise = [](double v) { return std::lround(std::clamp(v, 0.0, 255.0) / 17.0); };
    std::map<long, std::string> names;
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x) {
            if (!c.Opaque(x, y)) {
                row += "  ";
                continue;
            }
            const Rgb rgb = c.At(x, y).color;
            const long key = quantise(rgb.r) * 256 + quantise(rgb.g) * 16 + quantise(rgb.b);
            auto [it, added] = names.try_emplace(key);
            if (added) {
                const std::size_t n = names.size();
                it->second = {symbols[n / 64], symbols[n % 64]};
            }
            row += it->second;
        }
        rows.push_back(row);
    }
    std::string text = "/* XPM */\nstatic char *orvanta[] = {\n";
    text += "\"" + std::to_string(c.Width()) + " " + std::to_string(c.Height()) + " " +
            std::to_string(names.size() + 1) + " 2\",\n\"   c None\",\n";
    for (const auto& [key, name] : names) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", int(key / 256 * 17), int(key / 16 % 16 * 17),
                      int(key % 16 * 17));
        text += "\"" + name + " c " + colour + "\",\n";
    }
    for (std::size_t i = 0; i < rows.size(); ++i) text += "\"" + rows[i] + (i + 1 < rows.size() ? "\",\n" : "\"\n");
    return text + "};\n";
}

}  // namespace

void WriteIcon(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "icon");
    const std::string text = Xpm(IconCanvas(XpmSize));
    WriteFileAtomically(root / "icon" / "orvanta.xpm", std::vector<std::uint8_t>(text.begin(), text.end()));
    for (int size : ThemeSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = root / "icon" / "hicolor" / name / "apps";
        std::filesystem::create_directories(folder);
        WriteFileAtomically(folder / "orvanta.png", EncodePng(IconCanvas(size)));
    }
    const std::filesystem::path web = root / "icon" / "web";
    std::filesystem::create_directories(web);
    for (int size : WebSizes)
        WriteFileAtomically(web / ("orvanta-" + std::to_string(size) + ".png"), EncodePng(IconCanvas(size)));
    WriteFileAtomically(web / ("orvanta-maskable-" + std::to_string(WebMaskableSize) + ".png"),
                        EncodePng(MaskableIconCanvas(WebMaskableSize)));
}

}  // namespace assetgen
