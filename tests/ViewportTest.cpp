// The three ways of scaling the 800 x 600 picture into a window, as the places they give it,
// and the pointer mapped back through the same place.

#include <gtest/gtest.h>

#include "kit/Viewport.h"

namespace orvanta {
namespace {

struct ViewportCase {
    const char* Name;
    int OutputWidth, OutputHeight;
    Viewport Sharp, Integer;  // smooth fills the same place as sharp
};

void PrintTo(const ViewportCase& c, std::ostream* out) { *out << c.Name; }

class ScalingChoice : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ScalingChoice, PlacesThePictureCentredWithBars) {
    const ViewportCase& c = GetParam();
    EXPECT_EQ(PictureViewport(Scaling::Sharp, 800, 600, c.OutputWidth, c.OutputHeight), c.Sharp);
    EXPECT_EQ(PictureViewport(Scaling::Smooth, 800, 600, c.OutputWidth, c.OutputHeight), c.Sharp);
    EXPECT_EQ(PictureViewport(Scaling::Integer, 800, 600, c.OutputWidth, c.OutputHeight), c.Integer);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ScalingChoice,
    ::testing::Values(ViewportCase{"Exact", 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}},
                      // 1.8 times fits; the largest whole multiple is 1, with wide bars all round.
                      ViewportCase{"FullHd", 1920, 1080, {240, 0, 1440, 1080}, {560, 240, 800, 600}},
                      ViewportCase{"TwiceAndABit", 1700, 1250, {17, 0, 1666, 1250}, {50, 25, 1600, 1200}},
                      ViewportCase{"FourK", 3840, 2160, {480, 0, 2880, 2160}, {720, 180, 2400, 1800}},
                      // Odd sizes: the bars split with the odd pixel on the right or below.
                      ViewportCase{"Odd", 1601, 1203, {0, 1, 1601, 1200}, {0, 1, 1600, 1200}},
                      ViewportCase{"Tall", 1000, 2000, {0, 625, 1000, 750}, {100, 700, 800, 600}},
                      // Smaller than the picture: no whole multiple fits, so it is scaled down like the others.
                      ViewportCase{"Small", 640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
                      ViewportCase{"NarrowerOnly", 799, 1000, {0, 200, 799, 599}, {0, 200, 799, 599}},
                      ViewportCase{"Empty", 0, 600, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// The pointer maps back through the place the picture was drawn in, bars included.
TEST(ScalingChoice, PointerMapsBackThroughTheWholeMultiplePlace) {
    const Viewport v = PictureViewport(Scaling::Integer, 800, 600, 1920, 1080);
    const struct {
        double x, y;
        int gameX, gameY;
    } cases[] = {
        {560, 240, 0, 0},       {560 + 300, 240 + 100, 300, 100},
        {1359, 839, 799, 599},  {10, 10, 0, 0},  // top-left bar corner
        {1900, 1070, 799, 599},                  // bottom-right bar corner
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        OutputToPicture(v, 800, 600, c.x, c.y, x, y);
        EXPECT_EQ(x, c.gameX) << c.x;
        EXPECT_EQ(y, c.gameY) << c.y;
    }
}

}  // namespace
}  // namespace orvanta
