// images/fon.bmp and images/wall.bmp: twenty 40 x 40 tiles side by side, one per level group.

#include "BmpWriter.h"
#include "Pictures.h"
#include "TilePatterns.h"

namespace assetgen {

namespace {

// Samples along each side of a pixel, so 3 * 3 = 9 colours are averaged for every pixel.
constexpr int Subsamples = 3;

// Evaluates each style directly at sample points, without a Painter. Style k fills the columns
// from k * TileSize on, and the strip is as wide as the list is long.
Canvas TileStrip(const std::vector<TileStyle>& styles) {
    Canvas strip(TileSize * int(styles.size()), TileSize);
    for (std::size_t k = 0; k < styles.size(); ++k)
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x) {
                Rgb sum;
                for (int j = 0; j < Subsamples; ++j)
                    for (int i = 0; i < Subsamples; ++i) {
                        // The samples sit at the centres of a 3 by 3 grid, at 1/6, 1/2 and 5/6 of
                        // the pixel. Coordinates start again at 0 in each tile.
                        const Rgb c = styles[k](x + (i + 0.5) / Subsamples, y + (j + 0.5) / Subsamples);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    }
                constexpr double n = Subsamples * Subsamples;
                strip.Set(int(k) * TileSize + x, y, {sum.r / n, sum.g / n, sum.b / n});
            }
    return strip;
}

}  // namespace

void WriteTilePictures(const std::filesystem::path& images) {
    WriteBmp(images / "fon.bmp", TileStrip(BackgroundStyles()), ColourKey::None);
    WriteBmp(images / "wall.bmp", TileStrip(WallStyles()), ColourKey::None);
}

}  // namespace assetgen
