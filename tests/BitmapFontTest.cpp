// The bitmap fonts: glyph look-up, source rectangles, cursor arithmetic and skipped characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "text/BitmapFont.h"

namespace orvanta {
namespace {

// Source is the glyph's rectangle within the font picture; X and Y are the pixel position of its
// top left corner on the back buffer.
struct ExpectedGlyph {
    NDX_Rect Source;
    int X, Y;
};

struct TextCase {
    const char* Name;
    bool Large;
    double Column, Row;
    std::string Text;
    std::vector<ExpectedGlyph> Glyphs;
    // The start column plus one for each glyph that exists: "A?B" from column 0 ends at 2, since
    // the question mark neither draws nor advances.
    double EndColumn;
};

TEST(BitmapFont, DrawsEachGlyphAtItsCellAndSkipsCharactersWithoutOne) {
    // Positions follow from a 5 pixel margin and the cell size, 15 by 23 for the large font and 10
    // by 15 for the small one. Column 1.5 gives 5 + 22.5, cut to 27, and row 12 gives 5 + 276 =
    // 281.
    const std::vector<TextCase> cases = {
        // Lower-case letters take no cell: L, colon, blank and 5 stand side by side.
        {"mixed case",
         true,
         0.0,
         0.0,
         "Level: 5",
         {{{166, 1, 180, 23}, 5, 5},
          {{541, 1, 555, 23}, 20, 5},
          {{676, 1, 690, 23}, 35, 5},
          {{466, 1, 480, 23}, 50, 5}},
         4.0},
        {"fractional column", true, 1.5, 12.0, "A", {{{1, 1, 15, 23}, 27, 281}}, 2.5},
        {"small font", false, 0.0, 3.0, "A?B", {{{1, 1, 10, 15}, 5, 50}, {{11, 1, 20, 15}, 15, 50}}, 2.0},
        {"empty text", true, 7.25, 2.0, "", {}, 7.25},
        {"nothing drawable", false, 2.0, 1.0, "?abc", {}, 2.0},
    };
    // Picture-free with no log, no glyph is even placed, but the cursor must end where a drawn
    // text leaves it: the game goes on from there.
    for (const bool unseen : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (unseen ? ", unseen" : ""));
            Game g;
            std::vector<NDX_DrawRecord> log;
            g.BackBuffer().PictureFree = unseen;
            g.BackBuffer().DrawLog = unseen ? nullptr : &log;
            // References into the game's own cursor, so the values set below are where the drawing
            // starts and the checks afterwards read where it ended.
            double& column = c.Large ? g.LargeTextColumn : g.SmallTextColumn;
            double& row = c.Large ? g.LargeTextRow : g.SmallTextRow;
            column = c.Column;
            row = c.Row;
            if (c.Large)
                DrawLargeText(g, c.Text);
            else
                DrawSmallText(g, c.Text);
            EXPECT_EQ(column, c.EndColumn);
            EXPECT_EQ(row, c.Row);
            // Without a log there are no records to compare; the cursor checks above are the whole
            // test for this pass.
            if (unseen) continue;

            // Fatal on a mismatch, because the loop indexes the expected glyphs by the log's size.
            ASSERT_EQ(log.size(), c.Glyphs.size());
            const NDX_Surface& picture = c.Large ? g.Pictures.Font : g.Pictures.FontSmall;
            for (std::size_t i = 0; i < log.size(); ++i) {
                const auto& e = c.Glyphs[i];
                EXPECT_EQ(log[i].Picture, picture.Name());
                EXPECT_EQ(log[i].Source, e.Source) << "glyph " << i;
                EXPECT_EQ(log[i].Target.Left, e.X) << "glyph " << i;
                EXPECT_EQ(log[i].Target.Top, e.Y) << "glyph " << i;
            }
        }
}

TEST(BitmapFont, EachFontMovesOnlyItsOwnCursor) {
    Game g;
    g.SmallTextColumn = 3.0;
    g.SmallTextRow = 4.0;
    DrawLargeText(g, "AB");
    EXPECT_EQ(g.SmallTextColumn, 3.0);
    EXPECT_EQ(g.SmallTextRow, 4.0);
    // A new game's large cursor starts at column 0, so two glyphs leave it at 2.
    EXPECT_EQ(g.LargeTextColumn, 2.0);

    DrawSmallText(g, "CDE");
    EXPECT_EQ(g.LargeTextColumn, 2.0);
    EXPECT_EQ(g.SmallTextColumn, 6.0);
}

// Positions count from 1, which leaves 0 free to mean that a character has no glyph.
TEST(BitmapFont, GlyphLookUpIsExactAndTheSecondRowLiesBelowTheFirst) {
    const std::vector<std::pair<char, int>> positions = {
        {'A', 1},  {'Z', 26}, {'0', 27}, {'9', 36},   {':', 37}, {'!', 45},
        {' ', 46}, {'a', 0},  {'?', 0},  {'\xC9', 0}, {'\0', 0},
    };
    // The character is printed as a number because some of these, such as the NUL, would not be
    // readable in a failure message.
    for (const auto& [c, p] : positions) EXPECT_EQ(GlyphIndex(c), p) << static_cast<int>(c);

    // Position 2 starts one 15 pixel cell after position 1: 1 + 15 = 16. The second row keeps the
    // columns and adds 23 to top and bottom, so 1 becomes 24.
    EXPECT_EQ(GlyphSource(2, LargeGlyphWidth, LargeGlyphHeight), (NDX_Rect{16, 1, 30, 23}));
    EXPECT_EQ(GlyphSource(2, LargeGlyphWidth, LargeGlyphHeight, 1), (NDX_Rect{16, 24, 30, 46}));
}

// Raising a letter subtracts 0x20, as from E0 to C0. The division sign lies inside the Latin-1
// lower-case range, so a plain range test would wrongly turn F7 into D7.
TEST(AnsiUpperCase, RaisesAsciiAndLatin1LettersOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"level: 5, go!", "LEVEL: 5, GO!"},
        {"`az{", "`AZ{"},  // the neighbours of a and z stay
        {"\xE0\xE9\xFE", "\xC0\xC9\xDE"},
        {"\xF7\xDF\xB5", "\xF7\xDF\xB5"},  // division sign, sharp s, micro sign
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AnsiUpperCase(in), out) << in;
}

}  // namespace
}  // namespace orvanta
