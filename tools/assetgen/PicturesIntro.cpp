// images/intro.bmp (the title picture) and images/fon-menu.bmp (the backdrop of the menu
// screens, which scrolls down and wraps, so its last row must run on into its first).

#include <algorithm>
#include <cmath>

#include "BigText.h"
#include "BmpWriter.h"
#include "CreatureParts.h"
#include "Pictures.h"
#include "SpriteArt.h"
#include "TilePatterns.h"

namespace assetgen {

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
// Leaves 80 rows of ground, exactly two rows of 40-pixel bricks.
constexpr double GroundTop = 520;

Shape Everything() { return Rect(0, 0, Width, Height); }

Rgb NightSky(double x, double y) {
    Rgb c = Mix(Hex(0x120C36), Hex(0x2E1A56), y / Height);
    const double cloud = Fractal(x / 90, y / 90, 64, 3, 501);
    // Noise below 0.45 leaves the sky clear; 0.7 gives (0.7 - 0.45) * 1.6 = 0.4 of the cloud
    // colour, and 0.6 is the cap.
    c = Mix(c, Hex(0x4A2A78), std::clamp((cloud - 0.45) * 1.6, 0.0, 0.6));
    const int sx = int(x / 7), sy = int(y / 7);
    // The sky is split into 7-pixel squares, and a square whose hash passes the threshold gets a
    // star at its centre. Brightness needs its own seed: the hash tested here is above 0.985 for
    // every star, so reusing it would make them all equally bright.
    if (Hash(sx, sy, 502) > 0.985 && std::hypot(x - (sx + 0.5) * 7, y - (sy + 0.5) * 7) < 1.2)
        c = Mix(c, Hex(0xFFF4E0), 0.4 + 0.6 * Hash(sx, sy, 503));
    return c;
}

void DrawTitle(const Painter& p) {
    const BigText title("ORVANTA", 13, 1.6);
    const double x = (Width - title.Width()) / 2, y = 40;
    const BigTextStyle face{Hex(0xFFFBD0), Hex(0xFF8A1A), Hex(0x3A1208), 0.35, 0.55};
    BigTextStyle glowing = face;
    glowing.glow = Hex(0xFF6A20);
    glowing.glowWidth = 1.3;
    glowing.glowStrength = 0.5;
    // glow first, then the depth of the letters over it, then their faces
    title.Draw(p, x, y, glowing);
    title.DrawDepth(p, x, y, 1.2, 1.6, 7, Hex(0x7A3210), Hex(0x2A0C06), 0.35);
    title.Draw(p, x, y, face);
}

// Smooth backgrounds gain nothing from painting large, so they are computed once per pixel.
Canvas Backdrop(const std::function<Rgb(double, double)>& colour) {
    // Colours are taken at pixel centres, hence the added 0.5.
    Canvas canvas(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) canvas.Set(x, y, colour(x + 0.5, y + 0.5));
    return canvas;
}

// Holds a reference to the canvas, so the canvas must outlive the shader.
Shader LookUp(const Canvas& canvas) {
    return [&canvas](double x, double y) {
        // Truncation gives all samples within one pixel the same colour. The clamp keeps a sample
        // on the far edge, such as x = 800, inside the canvas.
        return canvas.At(std::clamp(int(x), 0, Width - 1), std::clamp(int(y), 0, Height - 1)).color;
    };
}

void WriteIntro(const std::filesystem::path& path) {
    const TileStyle brick = WallStyles()[0];
    const Canvas backdrop = Backdrop([&](double x, double y) {
        // Wraps the position into one 40-pixel tile, measured from the top of the ground so that
        // the first row starts whole: (95.5, 565.5) reads the tile at (15.5, 5.5).
        return y < GroundTop ? NightSky(x, y) : brick(std::fmod(x, 40), std::fmod(y - GroundTop, 40));
    });
    const Canvas intro = Render(Width, Height, 2, [&](const Painter& p) {
        p.Fill(Everything(), LookUp(backdrop));
        p.Fill(Circle(748, 58, 34), Ball(748, 58, 34, 34, Hex(0xF4ECC8)));
        p.Fill(Circle(736, 48, 6), Hex(0xDCD0A8));
        p.Fill(Circle(758, 72, 4), Hex(0xDCD0A8));
        DrawTitle(p);
        DrawDragon(p.Translated(110, 280).Scaled(6), {});
        // bubbles rising from the dragon's mouth, one holding a monster
        for (auto [x, y, r] :
             {std::tuple{350.0, 330.0, 14.0}, {400.0, 285.0, 22.0}, {470.0, 230.0, 30.0}, {720.0, 300.0, 18.0}})
            DrawBubble(p, x, y, r);
        // A 40-unit cell at scale 3.6 covers 144 pixels, from y = 300 to 444, just above the
        // prompt at 448.
        const Painter caught = p.Translated(520, 300).Scaled(3.6);
        // Shrinks the monster about its point (20, 21), which lands on the bubble's centre, so the
        // cell's 40-unit width becomes 28 inside a bubble 38 across.
        MonsterArt()[1](caught.Translated(20, 20).Scaled(0.7).Translated(-20, -21), {0});
        EncloseInBubble(caught, 20, 20, 19);
        const BigText prompt("PRESS SPACE", 3.2, 1.4);
        prompt.Draw(p, 590 - prompt.Width() / 2, 448, {Hex(0xFFFFFF), Hex(0xA8D8FF), Hex(0x142060), 0.4, 0.4});
    });
    WriteBmp(path, intro, ColourKey::Black);
}

// Repeats every Height rows: the noise lattice and the bubbles wrap vertically.
void WriteMenuBackdrop(const std::filesystem::path& path) {
    const Canvas clouds = Backdrop([](double x, double y) {
        const double edge = std::pow(std::abs(x - Width / 2.0) / (Width / 2.0), 2);
        Rgb c = Mix(Hex(0x1E1A5A), Hex(0x0E0C2E), edge);
        // The lattice period must match the scale: 12 cells of 50 pixels make 600, the height.
        // Changing one without the other leaves a seam where the picture wraps.
        const double cloud = Fractal(x / 50, y / 50, 12, 4, 511);
        c = Mix(c, Hex(0x3A2A80), std::clamp((cloud - 0.4) * 1.2, 0.0, 0.5));
        // The phase gains exactly three full turns over the height, so the wave also meets itself
        // at the wrap.
        const double wave = std::sin((x * 0.012 + y * 2 * Pi / Height * 3));
        return Mix(c, Hex(0x2A2670), std::max(0.0, wave) * 0.12);
    });
    const Canvas backdrop = Render(Width, Height, 2, [&](const Painter& p) {
        p.Fill(Everything(), LookUp(clouds));
        for (int i = 0; i < 26; ++i) {
            const double x = 30 + Hash(i, 0, 521) * (Width - 60), y = Hash(i, 1, 521) * Height;
            // Multiplying two hashes favours small bubbles: two values of 0.5 give 6 + 22 * 0.25 =
            // 11.5.
            const double r = 6 + 22 * Hash(i, 2, 521) * Hash(i, 3, 521);
            // Each bubble is drawn a full height above and below as well. One at y = 590 with
            // radius 20 is cut off at the bottom, and its copy at y = -10 supplies the missing
            // part at the top.
            for (double wrap : {-double(Height), 0.0, double(Height)}) {
                p.Fill(Ring(x, y + wrap, r, r - 1.6), Hex(0x5A5AAE), 0.8);
                p.Fill(Circle(x - r * 0.35, y + wrap - r * 0.4, r * 0.14), Hex(0x8A8ACE), 0.8);
            }
        }
    });
    WriteBmp(path, backdrop, ColourKey::None);
}

}  // namespace

void WriteIntroPictures(const std::filesystem::path& images) {
    WriteIntro(images / "intro.bmp");
    WriteMenuBackdrop(images / "fon-menu.bmp");
}

}  // namespace assetgen
