// images/monsters.bmp, images/monstersKiller.bmp (ten creatures each: a left-facing and a
// right-facing row of six walking frames plus the creature in a bubble) and the catcher.

#include <cmath>

#include "BmpWriter.h"
#include "CreatureParts.h"
#include "Pictures.h"
#include "SpriteArt.h"

namespace assetgen {

namespace {

constexpr int Cell = 40;
constexpr int WalkFrames = 6;
constexpr int Supersample = 4;

// Draws one walking step; phase is the angle within the walking cycle, in radians. The outline is
// added after the drawing is complete.
Canvas CreatureFrame(CreatureArt art, double phase) {
    Canvas frame = Render(Cell, Cell, Supersample, [&](const Painter& p) { art(p, {phase}); });
    frame.AddOutline(SpriteInk, 0.7);
    return frame;
}

Canvas TrappedFrame(CreatureArt art) {
    Canvas frame = Render(Cell, Cell, Supersample, [&](const Painter& p) {
        // Taken from the right, the creature's point (20, 21) moves to the origin, the creature
        // shrinks to 0.7 and the point lands on (20, 20), the centre of the bubble. The bubble is
        // drawn second so that it lies over the creature.
        art(p.Translated(20, 20).Scaled(0.7).Translated(-20, -21), {0});
        EncloseInBubble(p, 20, 20, 19);
    });
    return frame;
}

void WriteCreatureSheet(const std::filesystem::path& path, const std::vector<CreatureArt>& creatures) {
    // A row is seven cells, 280 pixels, and a creature takes two rows, so creature g starts at y =
    // 80 * g. The height follows the length of the list.
    Canvas sheet(Cell * (WalkFrames + 1), Cell * 2 * int(creatures.size()));
    for (std::size_t g = 0; g < creatures.size(); ++g) {
        const int top = int(g) * 2 * Cell;
        for (int f = 0; f < WalkFrames; ++f) {
            // Six frames divide one full turn: frame 3 has phase Pi. The phase stops short of 2 *
            // Pi, which would repeat frame 0 and make the walk stutter.
            const Canvas frame = CreatureFrame(creatures[g], 2 * Pi * f / WalkFrames);
            sheet.Paste(frame, f * Cell, top);
            // Each frame is mirrored by itself and keeps its column, so a column shows the same
            // step in both rows. Mirroring the whole strip would reverse the frame order.
            sheet.Paste(frame.MirroredX(), f * Cell, top + Cell);
        }
        const Canvas trapped = TrappedFrame(creatures[g]);
        sheet.Paste(trapped, WalkFrames * Cell, top);
        sheet.Paste(trapped.MirroredX(), WalkFrames * Cell, top + Cell);
    }
    WriteBmp(path, sheet, ColourKey::Grey);
}

void WriteCatcher(const std::filesystem::path& path) {
    Canvas catcher = Render(Cell, Cell, Supersample, [](const Painter& p) { DrawCatcher(p); });
    catcher.AddOutline(SpriteInk, 0.6);
    Canvas sheet(Cell * 2, Cell);
    sheet.Paste(catcher, 0, 0);
    sheet.Paste(catcher.MirroredX(), Cell, 0);
    WriteBmp(path, sheet, ColourKey::Grey);
}

}  // namespace

void WriteMonsterPictures(const std::filesystem::path& images) {
    WriteCreatureSheet(images / "monsters.bmp", MonsterArt());
    WriteCreatureSheet(images / "monstersKiller.bmp", KillerArt());
    WriteCatcher(images / "monsterCatcher.bmp");
}

}  // namespace assetgen
