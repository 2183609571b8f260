// images/bonuses.bmp (power items on row 0, bonuses on row 1), images/powers.bmp and
// images/bullet.bmp.

#include "BmpWriter.h"
#include "ItemArt.h"
#include "Pictures.h"
#include "SpriteArt.h"

namespace assetgen {

namespace {

constexpr int Cell = 40;
constexpr int Supersample = 4;

// Renders one cell and then inks the finished picture, so each item that passes through here gets
// the same outline width.
Canvas ItemCell(const std::function<void(const Painter&)>& draw) {
    Canvas cell = Render(Cell, Cell, Supersample, draw);
    cell.AddOutline(SpriteInk, 0.7);
    return cell;
}

void WriteBonuses(const std::filesystem::path& path) {
    // Both rows hold ten cells: entry 9 starts at x = 360, and an eleventh would start at 400,
    // past the right edge of the sheet.
    Canvas sheet(Cell * 10, Cell * 2);
    const std::vector<ItemArt> powers = PowerItemArt(), bonuses = BonusArt();
    for (std::size_t i = 0; i < powers.size(); ++i) sheet.Paste(ItemCell(powers[i]), int(i) * Cell, 0);
    for (std::size_t i = 0; i < bonuses.size(); ++i) sheet.Paste(ItemCell(bonuses[i]), int(i) * Cell, Cell);
    WriteBmp(path, sheet, ColourKey::Grey);
}

void WritePowers(const std::filesystem::path& path) {
    Canvas sheet(Cell * 2, Cell * 3);
    sheet.Paste(ItemCell(DrawWater), 0, 0);
    // One rendering serves both directions, so the second cell is an exact mirror image of the
    // first.
    const Canvas bolt = ItemCell(DrawBolt);
    sheet.Paste(bolt, 0, Cell);
    sheet.Paste(bolt.MirroredX(), Cell, Cell);
    // The two fire frames fill the third row, at y = 80; the lambda carries f along to tell
    // DrawFire which frame to draw.
    for (int f = 0; f < 2; ++f) sheet.Paste(ItemCell([f](const Painter& p) { DrawFire(p, f); }), f * Cell, 2 * Cell);
    WriteBmp(path, sheet, ColourKey::Grey);
}

}  // namespace

void WriteItemPictures(const std::filesystem::path& images) {
    WriteBonuses(images / "bonuses.bmp");
    WritePowers(images / "powers.bmp");
    WriteBmp(images / "bullet.bmp", ItemCell(DrawShot), ColourKey::Grey);
}

}  // namespace assetgen
