// images/dragon.bmp (walking right, walking left, dying), images/bubble.bmp and the life icon
// images/life.bmp.

#include <cmath>

#include "BmpWriter.h"
#include "Pictures.h"
#include "SpriteArt.h"

namespace assetgen {

namespace {

constexpr int Cell = 40;
constexpr int Frames = 5;
constexpr int Supersample = 4;

// A turned dragon is drawn smaller so that its corners stay inside the cell.
Canvas DragonFrame(const DragonLook& look, double turn) {
    Canvas frame = Render(Cell, Cell, Supersample, [&](const Painter& p) {
        if (turn == 0)
            DrawDragon(p, look);
        else
            DrawDragon(p.Rotated(turn, 20, 21).Translated(20, 21).Scaled(0.82).Translated(-20, -21), look);
    });
    frame.AddOutline(SpriteInk, 0.7);
    return frame;
}

void WriteDragonSheet(const std::filesystem::path& path) {
    Canvas sheet(Cell * Frames, Cell * 3);
    for (int f = 0; f < Frames; ++f) {
        const Canvas walk = DragonFrame({2 * Pi * f / Frames, 0, false}, 0);
        sheet.Paste(walk, f * Cell, 0);
        sheet.Paste(walk.MirroredX(), f * Cell, Cell);
        // the dying dragon spins a full turn and pales
        sheet.Paste(DragonFrame({0, 0.15 + 0.14 * f, true}, 2 * Pi * f / Frames), f * Cell, 2 * Cell);
    }
    WriteBmp(path, sheet, ColourKey::Grey);
}

void WriteBubble(const std::filesystem::path& path) {
    const Canvas bubble = Render(Cell, Cell, Supersample, [](const Painter& p) { DrawBubble(p, 20, 20, 19); });
    WriteBmp(path, bubble, ColourKey::Grey);
}

// The dragon's head, zoomed out of the full figure.
void WriteLife(const std::filesystem::path& path) {
    constexpr int Size = 18;
    Canvas life =
        Render(Size, Size, 8, [](const Painter& p) { DrawDragon(p.Scaled(Size / 25.5).Translated(-14.5, 0), {}); });
    life.AddOutline(SpriteInk, 0.7);
    WriteBmp(path, life, ColourKey::Black);
}

}  // namespace

void WriteDragonPictures(const std::filesystem::path& images) {
    WriteDragonSheet(images / "dragon.bmp");
    WriteBubble(images / "bubble.bmp");
    WriteLife(images / "life.bmp");
}

}  // namespace assetgen
