// images/other.bmp: six 100 x 75 icons of imaginary games, side by side, for the other-games
// screen: a space courier, a road race, a gem puzzle, a reef dive, a castle siege, mini golf.

#include <cmath>

#include "BmpWriter.h"
#include "Pictures.h"

namespace assetgen {

namespace {

constexpr double IconWidth = 100;
constexpr double IconHeight = 75;

void Space(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), [](double x, double y) {
        Rgb c = Mix(Hex(0x0A0C2A), Hex(0x1A1448), y / IconHeight);
        const int sx = int(x / 4), sy = int(y / 4);
        if (Hash(sx, sy, 601) > 0.94 && std::hypot(x - sx * 4 - 2, y - sy * 4 - 2) < 0.7) c = Hex(0xE8E8FF);
        return c;
    });
    p.Fill(Circle(72, 24, 14), Ball(72, 24, 14, 14, Hex(0xD8783A)));
    p.Fill(Minus(Ellipse(72, 25, 24, 5), Ellipse(72, 25, 17, 3)), Hex(0xF0D8A0));
    p.Fill(Polygon({14, 42, 26, 50, 14, 58}), Hex(0xFF9A20));
    p.Fill(Polygon({20, 40, 52, 50, 20, 60, 26, 50}), VerticalGradient(40, Hex(0xE8F0FF), 60, Hex(0x6A7AA8)));
    p.Fill(Ellipse(38, 49, 5, 2.6), Hex(0x4AD8FF));
}

void Race(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, 30), VerticalGradient(0, Hex(0x4A9AE8), 30, Hex(0xB8E0FF)));
    p.Fill(Rect(0, 30, IconWidth, IconHeight), Hex(0x3A9A3A));
    p.Fill(Polygon({44, 30, 56, 30, 96, 75, 4, 75}), Hex(0x5A5C68));
    for (int i = 0; i < 4; ++i) {
        const double y0 = 32 + i * 11, y1 = y0 + 5;
        p.Fill(Polygon({49.5, y0, 50.5, y0, 51 + (y1 - 30) / 45, y1, 49 - (y1 - 30) / 45, y1}), Hex(0xF0F0F0));
    }
    p.Fill(RoundRect(36, 50, 64, 66, 5), VerticalGradient(50, Hex(0xFF4A3A), 66, Hex(0xA01A1A)));
    p.Fill(RoundRect(41, 44, 59, 53, 3), Hex(0x2A3A5A));
    p.Fill(RoundRect(33, 61, 40, 70, 2), Hex(0x1A1A1E));
    p.Fill(RoundRect(60, 61, 67, 70, 2), Hex(0x1A1A1E));
    p.Fill(Rect(40, 60, 45, 62), Hex(0xFFE040));
    p.Fill(Rect(55, 60, 60, 62), Hex(0xFFE040));
}

void Gems(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), Hex(0x2A1A46));
    const Rgb colours[] = {Hex(0xFF3A5A), Hex(0x3AA8FF), Hex(0x4AE05A), Hex(0xFFD030), Hex(0xC05AFF)};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            const double x = 12 + col * 15.2, y = 12 + row * 17;
            const Rgb c = colours[int(Hash(col, row, 611) * 5)];
            p.Fill(Circle(x, y, 6.5), Ball(x, y, 6.5, 6.5, c));
        }
    p.Fill(Ring(42.4, 29, 9.5, 8), Hex(0xFFFFFF));
}

void Reef(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0x3AC8E8), 75, Hex(0x0A3A7A)));
    p.Fill(Ellipse(50, 80, 70, 14), Hex(0xE8D08A));
    for (double x : {12.0, 20.0, 84.0})
        for (int s = 0; s < 4; ++s)
            p.Fill(Capsule(x + (s % 2 ? 2 : -2), 72 - s * 8, x + (s % 2 ? -2 : 2), 64 - s * 8, 2), Hex(0x2A9A4A));
    auto fish = [&](double x, double y, double size, Rgb c) {
        p.Fill(Polygon({x + size * 0.8, y, x + size * 1.4, y - size * 0.5, x + size * 1.4, y + size * 0.5}), Darker(c, 0.2));
        p.Fill(Ellipse(x, y, size, size * 0.6), Ball(x, y, size, size * 0.6, c));
        p.Fill(Circle(x - size * 0.5, y - size * 0.1, size * 0.15), Hex(0x101018));
    };
    fish(42, 30, 11, Hex(0xFF8A2A));
    fish(70, 50, 7, Hex(0xFFE040));
    for (auto [x, y] : {std::pair{30.0, 18.0}, {27.0, 10.0}, {33.0, 5.0}}) p.Fill(Ring(x, y, 2.2, 1.3), Hex(0xE0F8FF));
}

void Castle(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), VerticalGradient(0, Hex(0x4A2A7A), 60, Hex(0xFF9A4A)));
    p.Fill(Circle(76, 40, 10), Hex(0xFFE08A));
    const Rgb stone = Hex(0x2A1E3A);
    p.Fill(Rect(0, 62, IconWidth, IconHeight), Hex(0x1E2A1E));
    p.Fill(Rect(22, 36, 78, 66), stone);
    for (double x : {16.0, 70.0}) p.Fill(Rect(x, 22, x + 14, 66), stone);
    for (double x : {16.0, 21.0, 26.0, 70.0, 75.0, 80.0}) p.Fill(Rect(x, 18, x + 3.5, 23), stone);
    for (double x = 30; x < 70; x += 7) p.Fill(Rect(x, 32, x + 4, 37), stone);
    p.Fill(RoundRect(43, 48, 57, 66, 6), Hex(0x7A4A2A));
    p.Fill(Capsule(23, 22, 23, 8, 0.6), Hex(0xC8C8D0));
    p.Fill(Polygon({23.5, 8, 33, 11, 23.5, 14}), Hex(0xE82A2A));
    p.Fill(Rect(74, 30, 77, 35), Hex(0xFFD060));
}

void Golf(const Painter& p) {
    p.Fill(Rect(0, 0, IconWidth, IconHeight), [](double x, double y) {
        return (int((x + y * 0.6) / 12) % 2 == 0) ? Hex(0x5AC84A) : Hex(0x4AB43C);
    });
    p.Fill(Ellipse(64, 52, 7, 3), Hex(0x14301A));
    p.Fill(Capsule(66, 52, 66, 12, 0.9), Hex(0xF0F0F0));
    p.Fill(Polygon({66.5, 12, 84, 17, 66.5, 22}), Hex(0xFF3A3A));
    p.Fill(Circle(28, 58, 4.5), Ball(28, 58, 4.5, 4.5, Hex(0xFFFFFF)));
    for (int i = 0; i < 4; ++i) p.Fill(Circle(36 + i * 7, 56 - i * 1.2, 0.9), Hex(0xE8F8E0));
}

}  // namespace

void WriteOtherGamesPicture(const std::filesystem::path& images) {
    using Scene = void (*)(const Painter&);
    const Scene scenes[] = {Space, Race, Gems, Reef, Castle, Golf};
    const Canvas strip = Render(int(IconWidth) * 6, int(IconHeight), 3, [&](const Painter& p) {
        for (int i = 0; i < 6; ++i) {
            const Painter icon = p.Translated(i * IconWidth, 0);
            scenes[i](icon);
            // a bevelled frame
            icon.Fill(Minus(Rect(0, 0, IconWidth, IconHeight), Rect(3, 3, IconWidth - 3, IconHeight - 3)),
                      VerticalGradient(0, Hex(0xFFE08A), IconHeight, Hex(0x9A5A18)));
            icon.Fill(Minus(Rect(3, 3, IconWidth - 3, IconHeight - 3), Rect(4, 4, IconWidth - 4, IconHeight - 4)), Hex(0x3A2010));
        }
    });
    WriteBmp(images / "other.bmp", strip, ColourKey::None);
}

}  // namespace assetgen
