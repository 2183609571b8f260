// The generated pictures: sizes and cell layouts the game reads, colour keys as a 16-bit display
// sees them, distinct tiles and creatures, and the same bytes on every run.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "BmpPictures.h"

namespace {

namespace fs = std::filesystem;

using orvanta::test::Picture;
using orvanta::test::Rgb8;
using orvanta::test::To565;

// A plain sum of the channels, from 0 for black to 765 for white. The thresholds in the tests
// below are on this scale.
int Brightness(Rgb8 c) { return c.r + c.g + c.b; }

constexpr Rgb8 BlackRgb{0, 0, 0};
constexpr Rgb8 GreyRgb{128, 128, 128};

// The colour treated as see-through in a picture. None marks pictures that are drawn whole and so
// skip the key colour test.
enum class Key { None, Black, Grey };

struct PictureLayout {
    const char* file;
    int width, height;
    Key key;
};

// Every picture the game loads, at the size it reads.
const PictureLayout Pictures[] = {
    {"intro.bmp", 800, 600, Key::Black},     {"menu.bmp", 600, 560, Key::Black},
    {"options.bmp", 400, 60, Key::Black},    {"cursor.bmp", 40, 40, Key::Black},
    {"fon.bmp", 800, 40, Key::None},         {"fon-menu.bmp", 800, 600, Key::None},
    {"wall.bmp", 800, 40, Key::None},        {"levels.bmp", 160, 440, Key::Black},
    {"red.bmp", 10, 14, Key::Black},         {"font.bmp", 690, 46, Key::Black},
    {"font-small.bmp", 460, 15, Key::Black}, {"dragon.bmp", 200, 120, Key::Grey},
    {"bubble.bmp", 40, 40, Key::Grey},       {"life.bmp", 18, 18, Key::Black},
    {"monsters.bmp", 280, 800, Key::Grey},   {"monstersKiller.bmp", 280, 800, Key::Grey},
    {"bullet.bmp", 40, 40, Key::Grey},       {"monsterCatcher.bmp", 80, 40, Key::Grey},
    {"bonuses.bmp", 400, 80, Key::Grey},     {"powers.bmp", 80, 120, Key::Grey},
    {"other.bmp", 600, 75, Key::None},
};

// Runs the generator into a new folder that the caller removes. A failed run is recorded but the
// path is still returned, and the comparison that follows then fails on the missing files.
fs::path Generate(const std::string& name) {
    // The process id keeps test processes running side by side apart. Clearing the folder first
    // removes leftovers from an earlier process with the same id, which could hide a file that is
    // no longer written.
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = std::string(ASSETGEN_BINARY) + " \"" + dir.string() + "\"";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "assetgen failed: " << command;
    return dir;
}

class AssetPictures : public ::testing::Test {
protected:
    // The pictures the build generated; the last test checks a fresh run gives the same bytes.
    static void SetUpTestSuite() { root_ = new fs::path(ORVANTA_BUILD_DIR); }
    // Frees the path object alone. The pictures belong to the build and stay where they are.
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }

    static Picture Load(const std::string& file) {
        const std::string path = (*root_ / "images" / file).string();
        const Picture picture = orvanta::test::LoadPicture(path);
        // A width of 0 is taken as a failed load. ADD_FAILURE is used because the ASSERT macros
        // work just in functions that return nothing.
        if (picture.width == 0) ADD_FAILURE() << "cannot load " << path << ": " << SDL_GetError();
        return picture;
    }

    static fs::path* root_;
};

fs::path* AssetPictures::root_ = nullptr;

// Exact comparison with no tolerance. An empty list counts as true. Tests use it to prove a region
// clear and, negated, to prove that at least one pixel is drawn.
bool AllAre(const std::vector<Rgb8>& pixels, Rgb8 colour) {
    for (const Rgb8& p : pixels)
        if (!(p == colour)) return false;
    return true;
}

TEST_F(AssetPictures, EveryPictureHasTheSizeTheGameReads) {
    for (const PictureLayout& layout : Pictures) {
        const Picture picture = Load(layout.file);
        EXPECT_EQ(picture.width, layout.width) << layout.file;
        EXPECT_EQ(picture.height, layout.height) << layout.file;
    }
}

// On a 16-bit display only the key colour itself may turn into the key's pixel value.
TEST_F(AssetPictures, OnlyTheKeyColourMatchesTheKeyOnA565Display) {
    for (const PictureLayout& layout : Pictures) {
        if (layout.key == Key::None) continue;
        const Rgb8 key = layout.key == Key::Black ? BlackRgb : GreyRgb;
        const Picture picture = Load(layout.file);
        int strays = 0, opaque = 0;
        for (const Rgb8& p : picture.pixels) {
            // Genuine key pixels are meant to vanish, so just the others can be strays.
            if (p == key) continue;
            ++opaque;
            // A 565 value has fewer bits than the 24-bit colour, so near colours can merge. If the
            // low bits are dropped, 130,129,131 becomes the same value as the grey 128,128,128 and
            // would turn into a hole in the sprite.
            if (To565(p) == To565(key)) ++strays;
        }
        EXPECT_EQ(strays, 0) << layout.file;
        EXPECT_GT(opaque, 0) << layout.file << " is all key colour";
    }
}

// The cell size is in pixels, and rows counts the versions of the alphabet stacked in the file.
struct FontSpec {
    const char* file;
    int cellWidth, cellHeight, rows;
};

TEST_F(AssetPictures, FontCellsKeepTheirFirstRowAndColumnClearAndHoldAGlyph) {
    for (const FontSpec& font : {FontSpec{"font.bmp", 15, 23, 2}, FontSpec{"font-small.bmp", 10, 15, 1}}) {
        const Picture picture = Load(font.file);
        // 46 cells make 690 pixels for the large font and 460 for the small one. The test stops on
        // another width, since the cuts below would no longer line up with the cells.
        ASSERT_EQ(picture.width, 46 * font.cellWidth) << font.file;
        for (int row = 0; row < font.rows; ++row)
            for (int cell = 0; cell < 46; ++cell) {
                const int x0 = cell * font.cellWidth, y0 = row * font.cellHeight;
                const std::string where =
                    std::string(font.file) + " cell " + std::to_string(cell) + " row " + std::to_string(row);
                EXPECT_TRUE(AllAre(picture.Cut(x0, y0, font.cellWidth, 1), BlackRgb)) << where;
                EXPECT_TRUE(AllAre(picture.Cut(x0, y0, 1, font.cellHeight), BlackRgb)) << where;
                // The result is compared with cell == 45, so a missing glyph fails and so does a
                // mark in the space.
                const bool blank = AllAre(picture.Cut(x0, y0, font.cellWidth, font.cellHeight), BlackRgb);
                // the last character of the alphabet is the space
                EXPECT_EQ(blank, cell == 45) << where;
            }
    }
}

TEST_F(AssetPictures, LargeFontSecondRowIsTheSameGlyphsDimmed) {
    const Picture font = Load("font.bmp");
    // Cell 45 is the space, left out because it has no bright pixels and the sum check would fail.
    for (int cell = 0; cell < 45; ++cell) {
        // The dimmed copy starts one cell height down, at y = 23.
        const std::vector<Rgb8> bright = font.Cut(cell * 15, 0, 15, 23), dim = font.Cut(cell * 15, 23, 15, 23);
        // compare the letter bodies, leaving out the outline
        long brightSum = 0, dimSum = 0;
        for (std::size_t i = 0; i < bright.size(); ++i) {
            // Being black or not has to agree pixel by pixel, so the dimmed glyph can neither lose
            // nor gain an edge.
            EXPECT_EQ(bright[i] == BlackRgb, dim[i] == BlackRgb) << "cell " << cell << " differs in shape";
            if (Brightness(bright[i]) < 300) continue;
            brightSum += Brightness(bright[i]);
            dimSum += Brightness(dim[i]);
        }
        EXPECT_GT(brightSum, 0) << "cell " << cell;
        // The dimmed letter must have less than 80 percent of the brightness. A body averaging 600
        // has to drop below 480.
        EXPECT_LT(dimSum, brightSum * 4 / 5) << "cell " << cell;
    }
}

// Cuts an 800 pixel strip into twenty 40 pixel squares. The index is the style number, the same
// for walls and backgrounds.
std::vector<std::vector<Rgb8>> Tiles(const Picture& strip) {
    std::vector<std::vector<Rgb8>> tiles;
    for (int k = 0; k < 20; ++k) tiles.push_back(strip.Cut(k * 40, 0, 40, 40));
    return tiles;
}

// The list must not be empty, as the sum is divided by its size.
double MeanBrightness(const std::vector<Rgb8>& pixels) {
    double sum = 0;
    for (const Rgb8& p : pixels) sum += Brightness(p);
    return sum / double(pixels.size());
}

TEST_F(AssetPictures, TwentyDistinctTileStylesWithWallsBrighterThanTheirBackground) {
    const auto backgrounds = Tiles(Load("fon.bmp")), walls = Tiles(Load("wall.bmp"));
    // Tiles are compared as 565 values, so two that differ just in shades a 16-bit display merges
    // count as the same.
    std::set<std::vector<std::uint16_t>> seen;
    for (const auto& tiles : {backgrounds, walls})
        for (const auto& tile : tiles) {
            std::vector<std::uint16_t> key;
            for (const Rgb8& p : tile) key.push_back(To565(p));
            seen.insert(key);
        }
    // Walls and backgrounds share one set, so 20 + 20 = 40 also rules out a wall that equals a
    // background.
    EXPECT_EQ(seen.size(), 40u);
    // Each wall is held against the background of its own style. The margin of 30 on the summed
    // scale is about 10 a channel.
    for (int k = 0; k < 20; ++k)
        EXPECT_GT(MeanBrightness(walls[std::size_t(k)]), MeanBrightness(backgrounds[std::size_t(k)]) + 30)
            << "style " << k;
}

// Compares each row of a with the same row of b read backwards: at width 40, column 0 meets column
// 39. Both lists must be the same size and a multiple of width.
bool Mirrored(const std::vector<Rgb8>& a, const std::vector<Rgb8>& b, int width) {
    const int height = int(a.size()) / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(a[std::size_t(y * width + x)] == b[std::size_t(y * width + width - 1 - x)])) return false;
    return true;
}

TEST_F(AssetPictures, EnemySheetsHoldTwentyDistinctCreaturesFacingBothWays) {
    std::set<std::vector<std::uint16_t>> creatures;
    for (const char* file : {"monsters.bmp", "monstersKiller.bmp"}) {
        const Picture sheet = Load(file);
        for (int group = 0; group < 10; ++group) {
            // Despite their names these are y positions. A group takes two 40 pixel rows, so group
            // 3 has its left-facing row at 240 and its right-facing row at 280.
            const int left = group * 80, right = left + 40;
            for (int frame = 0; frame < 6; ++frame) {
                const auto facingLeft = sheet.Cut(frame * 40, left, 40, 40);
                EXPECT_FALSE(AllAre(facingLeft, GreyRgb)) << file << " group " << group << " frame " << frame;
                EXPECT_TRUE(Mirrored(facingLeft, sheet.Cut(frame * 40, right, 40, 40), 40))
                    << file << " group " << group;
            }
            // The six walking frames fill x from 0 to 239, and the seventh cell at 240 holds the
            // creature in a bubble.
            EXPECT_FALSE(AllAre(sheet.Cut(240, left, 40, 40), GreyRgb))
                << file << " group " << group << " has no bubble picture";
            // The first left-facing frame stands for the whole creature. Both sheets feed one set,
            // so a creature copied from one to the other lowers the count below 20.
            std::vector<std::uint16_t> key;
            for (const Rgb8& p : sheet.Cut(0, left, 40, 40)) key.push_back(To565(p));
            creatures.insert(key);
        }
    }
    EXPECT_EQ(creatures.size(), 20u);
}

TEST_F(AssetPictures, SpriteCellsAreFilledWhereTheGameCutsThem) {
    struct CellSpec {
        const char* file;
        int x, y;
        Rgb8 key;
    };
    // Positions are the top left pixels of 40 by 40 cells, with the key colour that would mean an
    // empty cell. One pixel of another colour is enough to pass.
    const std::vector<CellSpec> cells = {
        {"dragon.bmp", 0, 0, GreyRgb},         {"dragon.bmp", 40, 40, GreyRgb},        {"dragon.bmp", 160, 80, GreyRgb},
        {"monsterCatcher.bmp", 0, 0, GreyRgb}, {"monsterCatcher.bmp", 40, 0, GreyRgb}, {"powers.bmp", 0, 0, GreyRgb},
        {"powers.bmp", 0, 40, GreyRgb},        {"powers.bmp", 40, 40, GreyRgb},        {"powers.bmp", 0, 80, GreyRgb},
        {"powers.bmp", 40, 80, GreyRgb},       {"bonuses.bmp", 80, 0, GreyRgb},        {"bonuses.bmp", 0, 40, GreyRgb},
        {"bonuses.bmp", 360, 40, GreyRgb},     {"bullet.bmp", 0, 0, GreyRgb},          {"bubble.bmp", 0, 0, GreyRgb},
        {"levels.bmp", 40, 0, BlackRgb},       {"levels.bmp", 40, 400, BlackRgb},
    };
    for (const CellSpec& c : cells)
        EXPECT_FALSE(AllAre(Load(c.file).Cut(c.x, c.y, 40, 40), c.key)) << c.file << " at " << c.x << "," << c.y;

    const Picture dragon = Load("dragon.bmp");
    // The row at y = 40 must mirror the row at 0 for the five frames. The third row is checked
    // just for content, by one cell in the list above.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_TRUE(Mirrored(dragon.Cut(frame * 40, 0, 40, 40), dragon.Cut(frame * 40, 40, 40, 40), 40))
            << "frame " << frame;
    const Picture bonuses = Load("bonuses.bmp");
    std::set<std::vector<std::uint16_t>> kinds;
    // The ten kinds are taken from the second row, at y = 40.
    for (int k = 0; k < 10; ++k) {
        std::vector<std::uint16_t> key;
        for (const Rgb8& p : bonuses.Cut(k * 40, 40, 40, 40)) key.push_back(To565(p));
        kinds.insert(key);
    }
    EXPECT_EQ(kinds.size(), 10u);
}

TEST_F(AssetPictures, MenuHasSevenItemsInBothColumnsAndABlankLastRow) {
    const Picture menu = Load("menu.bmp");
    for (int row = 0; row < 7; ++row) {
        // The left 300 pixels hold the plain item and the right 300 its highlighted form, in rows
        // 70 high.
        const auto plain = menu.Cut(0, row * 70, 300, 70), lit = menu.Cut(300, row * 70, 300, 70);
        EXPECT_FALSE(AllAre(plain, BlackRgb)) << "row " << row;
        EXPECT_FALSE(AllAre(lit, BlackRgb)) << "row " << row;
        EXPECT_NE(plain, lit) << "row " << row << " is not highlighted";
    }
    // The picture is 560 high, which makes eight rows. The eighth starts at 7 * 70 = 490 and has
    // to stay black across both columns.
    EXPECT_TRUE(AllAre(menu.Cut(0, 490, 600, 70), BlackRgb));
}

// Black is this picture's key colour, so a black corner would leave the tip invisible.
TEST_F(AssetPictures, PointerTipIsTheTopLeftPixel) { EXPECT_FALSE(Load("cursor.bmp").At(0, 0) == BlackRgb); }

// The backdrop scrolls and wraps, so its last row must meet its first as smoothly as any two
// neighbouring rows meet.
TEST_F(AssetPictures, MenuBackdropWrapsWithoutASeam) {
    const Picture backdrop = Load("fon-menu.bmp");
    // The average brightness difference between two rows, taken column by column. The absolute
    // value stops lighter and darker pixels from cancelling out.
    auto rowDistance = [&](int a, int b) {
        double sum = 0;
        for (int x = 0; x < backdrop.width; ++x)
            sum += std::abs(Brightness(backdrop.At(x, a)) - Brightness(backdrop.At(x, b)));
        return sum / backdrop.width;
    };
    double typical = 0;
    for (int y = 0; y + 1 < backdrop.height; ++y) typical += rowDistance(y, y + 1);
    // A picture of 600 rows has 599 neighbouring pairs.
    typical /= backdrop.height - 1;
    // The seam may be up to twice as rough as usual. The added 1 leaves some room when the
    // backdrop is nearly flat, so a typical distance of 3 allows anything below 7.
    EXPECT_LT(rowDistance(backdrop.height - 1, 0), typical * 2 + 1);
}

// A file that cannot be opened gives an empty list instead of an error, so callers have to check
// for that.
std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AssetPictures, EveryRunWritesTheSameBytes) {
    const fs::path again = Generate("orvanta-pictures-again");
    for (const PictureLayout& layout : Pictures) {
        const std::vector<char> first = Bytes(*root_ / "images" / layout.file);
        // Two missing files would compare as equal, so the first is required to have content.
        EXPECT_FALSE(first.empty()) << layout.file;
        EXPECT_TRUE(first == Bytes(again / "images" / layout.file)) << layout.file;
    }
    fs::remove_all(again);
}

}  // namespace
