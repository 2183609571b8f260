// The dragon outside the field, fallen through a gap in the bottom wall and back in at the
// top: no wall stands beside it there, so the first and last columns hold it inside the
// picture.

#include <gtest/gtest.h>

#include "Harness.h"
#include "PlayFixture.h"

namespace orvanta::test {
namespace {

struct OffFieldCase {
    const char* Name;
    double X;
    int Key;
    double ExpectedX;
};

class DragonAboveTheField : public PlayFixture, public ::testing::WithParamInterface<OffFieldCase> {};

// Standing above the top row's walls, in the strip of the heads-up display.
TEST_P(DragonAboveTheField, WalksNoFurtherThanTheFirstOrLastColumn) {
    const OffFieldCase& c = GetParam();
    PlaceDragon(c.X, 0);
    Hold(c.Key);
    Step(20);
    EXPECT_EQ(g.Dragon.X, c.ExpectedX);
    EXPECT_EQ(g.Dragon.Y, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragonAboveTheField,
                         ::testing::Values(OffFieldCase{"StopsAtTheFirstColumn", 10, KeyLeft, 0},
                                           OffFieldCase{"StopsAtTheLastColumn", 750, KeyRight, 760},
                                           OffFieldCase{"WalksOnBetweenThem", 400, KeyLeft, 360}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// Level 5 has gaps at columns 3 and 4 of the top and bottom rows. Walk right into the bottom
// gap, then steer left while falling: the dragon drops through the wall column beside the gap,
// comes back at the top above a wall of the top row and lands on it. Walking left from there
// it used to leave the picture for good (it stood at X -138); now it stops at the first column,
// and walking right takes it back into the field through the top gap.
TEST(DragonOffTheField, StaysInThePictureAfterFallingThroughTheWallBesideAGap) {
    DataDir dir;
    const int start = FramesToMenu + 2, steerLeft = start + 40, walkRight = start + 200, last = walkRight + 120;
    Script s = SkipIntro();
    s.Click(start, 300, 100).Key(start + 5, KeyRight, true).Key(steerLeft, KeyRight, false);
    s.Key(steerLeft, KeyLeft, true).Key(walkRight, KeyLeft, false).Key(walkRight, KeyRight, true);
    const auto r = RunGame(dir, s.Text(), {"--level", "5", "--frames", std::to_string(last)});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    int landedOnTop = 0;
    for (int k = start; k <= last; ++k) {
        const auto& d = r[k]["Dragon"];
        ASSERT_EQ(r[k]["Lives"], 3) << "frame " << k;
        ASSERT_GE(d["X"].get<double>(), 0) << "frame " << k;
        ASSERT_LE(d["X"].get<double>(), 760) << "frame " << k;
        if (!landedOnTop && d["Y"] == 0 && d["Airborne"] == 0) landedOnTop = k;
    }
    ASSERT_GT(landedOnTop, 0) << "the dragon did not come back above the top row";
    EXPECT_EQ(r[walkRight - 1]["Dragon"]["X"], 0.0) << "walking left, it stands at the first column";
    EXPECT_EQ(r[walkRight - 1]["Dragon"]["Y"], 0.0);
    // Walking right, it falls in through the top gap and onto the platforms below.
    const auto& back = r[last]["Dragon"];
    EXPECT_GE(back["Row"], 1);
    EXPECT_GT(back["X"].get<double>(), 40);
    EXPECT_LT(back["X"].get<double>(), 720);
}

}  // namespace
}  // namespace orvanta::test
