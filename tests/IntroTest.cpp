// The intro's zoom and break-up, counted in frames through headless runs, and the scrolling
// background of the menu screens.

#include <gtest/gtest.h>

#include <memory>

#include "DrawLog.h"
#include "Harness.h"
#include "game/Game.h"
#include "screens/Screens.h"

namespace orvanta::test {
namespace {

constexpr int ZoomFrames = 101;
constexpr int FirstStandingFrame = ZoomFrames + 1;
const std::string IntroPicture = "images/intro.bmp";
const std::string AppearSound = "sounds/introAppear.wav";
const std::string DisappearSound = "sounds/introDisAppear.wav";

// Target rectangle of the first tile (column 0, row 0) in a break-up frame.
std::array<int, 4> FirstTile(const nlohmann::json& frame) {
    const Draw d = DrawsOf(frame, IntroPicture).at(0);
    return {d[4], d[5], d[6], d[7]};
}

// One run shared by the tests below: Space pressed for one frame as soon as the title stands.
class SkippedIntro : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<DataDir>();
        run_ = std::make_unique<HeadlessResult>(
            RunGame(*dir_, SkipIntro().Text(), {"--frames", std::to_string(FramesToMenu + 2), "--draws"}));
    }
    static void TearDownTestSuite() {
        run_.reset();
        dir_.reset();
    }
    const HeadlessResult& Run() const { return *run_; }

    static std::unique_ptr<DataDir> dir_;
    static std::unique_ptr<HeadlessResult> run_;
};
std::unique_ptr<DataDir> SkippedIntro::dir_;
std::unique_ptr<HeadlessResult> SkippedIntro::run_;

TEST_F(SkippedIntro, ZoomGrowsFromNothingToTheFullScreenIn101Frames) {
    ASSERT_EQ(Run().ExitCode, 0) << Run().Stderr;
    for (int k = 1; k <= ZoomFrames; ++k) {
        const auto& f = Run()[k];
        EXPECT_EQ(f["IntroZoomDone"], k == ZoomFrames ? 1 : 0) << "frame " << k;
        EXPECT_EQ(DrawsOf(f, IntroPicture).size(), 1u) << "frame " << k;
        EXPECT_EQ(SoundsOf(f), std::vector<std::string>{AppearSound}) << "frame " << k;
    }
    // Half-widths 0, 100 and 400: an empty rectangle, a centred quarter-size copy, the screen.
    EXPECT_EQ(DrawsOf(Run()[1], IntroPicture)[0], (Draw{0, 0, 800, 600, 400, 300, 400, 300}));
    EXPECT_EQ(DrawsOf(Run()[26], IntroPicture)[0], (Draw{0, 0, 800, 600, 300, 225, 500, 375}));
    EXPECT_EQ(DrawsOf(Run()[ZoomFrames], IntroPicture)[0], (Draw{0, 0, 800, 600, 0, 0, 800, 600}));
}

TEST_F(SkippedIntro, BreakUpShrinksTheTilesAndHandsOverToTheMenuInThe77thFrame) {
    ASSERT_EQ(Run().ExitCode, 0) << Run().Stderr;
    const auto& press = Run()[FirstStandingFrame];
    const auto tiles = DrawsOf(press, IntroPicture);
    ASSERT_EQ(tiles.size(), 300u);
    EXPECT_EQ(tiles.front(), (Draw{0, 0, 40, 40, 0, 0, 40, 40}));
    EXPECT_EQ(tiles[1], (Draw{40, 0, 80, 40, 40, 0, 80, 40}));  // row by row
    EXPECT_EQ(tiles.back(), (Draw{760, 560, 800, 600, 760, 560, 800, 600}));
    EXPECT_EQ(SoundsOf(press), std::vector<std::string>{DisappearSound});
    EXPECT_TRUE(SoundsOf(Run()[FirstStandingFrame + 1]).empty());

    // Frame k of the break-up draws with k - 1 steps of 0.4: left and top move in by floor,
    // right and bottom by ceil; one pixel left in the 51st frame, inverted from the 52nd.
    const auto frameOfBreakUp = [&](int k) -> const nlohmann::json& { return Run()[FirstStandingFrame + k - 1]; };
    EXPECT_EQ(FirstTile(frameOfBreakUp(2)), (std::array<int, 4>{0, 0, 39, 39}));
    EXPECT_EQ(FirstTile(frameOfBreakUp(51)), (std::array<int, 4>{19, 19, 20, 20}));
    EXPECT_EQ(FirstTile(frameOfBreakUp(52)), (std::array<int, 4>{20, 20, 19, 19}));

    EXPECT_EQ(frameOfBreakUp(76)["IntroActive"], 1);
    const auto& last = frameOfBreakUp(77);
    EXPECT_EQ(last["frame"], FramesToMenu);
    EXPECT_EQ(last["IntroActive"], 0);
    EXPECT_EQ(last["MenuActive"], 1);
    EXPECT_EQ(last["IntroProgress"], 0.0);
    EXPECT_FALSE(DrawsOf(last, "images/menu.bmp").empty()) << "the menu runs in the same frame";
}

TEST(Intro, KeysHeldThroughTheZoomActOnlyOnceTheTitleStands) {
    DataDir dir;
    Script s;
    s.Key(2, KeySpace, true).Key(2, KeyEsc, true);
    const auto r = RunGame(dir, s.Text(), {"--frames", "200"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(FirstStandingFrame + 1)) << "quits in the first standing frame";
    EXPECT_EQ(r[ZoomFrames]["IntroLeaving"], 0);
    EXPECT_EQ(r[ZoomFrames]["QuitRequested"], 0);
    EXPECT_EQ(r[FirstStandingFrame]["IntroLeaving"], 1);
    EXPECT_EQ(r[FirstStandingFrame]["QuitRequested"], 1);
    EXPECT_EQ(r[FirstStandingFrame]["Running"], 0);
}

TEST(Intro, EscQuitsWhileTheTitleStandsAndWhileItBreaksUp) {
    struct Case {
        int SpaceFrame, EscFrame;
    };
    for (const Case c : {Case{0, 130}, Case{FirstStandingFrame, 170}}) {
        SCOPED_TRACE(c.EscFrame);
        DataDir dir;
        Script s;
        if (c.SpaceFrame) s.Press(c.SpaceFrame, KeySpace);
        s.Press(c.EscFrame, KeyEsc);
        const auto r = RunGame(dir, s.Text(), {"--frames", "400"});
        ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
        ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(c.EscFrame + 1));
        EXPECT_EQ(r[c.EscFrame - 1]["QuitRequested"], 0);
        EXPECT_EQ(r[c.EscFrame]["QuitRequested"], 1);
        EXPECT_EQ(r[c.EscFrame]["MenuActive"], 0);
    }
}

// Draws of one call, as (source, target) pairs.
std::vector<Draw> BackgroundCall(Game& g) {
    std::vector<NDX_DrawRecord> log;
    g.BackBuffer().DrawLog = &log;
    DrawScrollingBackground(g);
    g.BackBuffer().DrawLog = nullptr;
    std::vector<Draw> draws;
    for (const auto& d : log) {
        EXPECT_EQ(d.Picture, "images/fon-menu.bmp");
        draws.push_back({d.Source.Left, d.Source.Top, d.Source.Right, d.Source.Bottom, d.Target.Left, d.Target.Top,
                         d.Target.Right, d.Target.Bottom});
    }
    return draws;
}

TEST(ScrollingBackground, MovesDownAPixelPerCallAndWrapsEvery601Calls) {
    Game g;
    // Picture rows 0 to 598 go to screen rows 1 to 599, picture row 599 to screen row 0.
    EXPECT_EQ(BackgroundCall(g),
              (std::vector<Draw>{{0, 0, 800, 600, 0, 1, 800, 601}, {0, 599, 800, 600, 0, 0, 800, 1}}));
    for (int call = 2; call < 600; ++call) BackgroundCall(g);
    EXPECT_EQ(g.BackgroundOffset, 599.0);
    EXPECT_EQ(BackgroundCall(g),
              (std::vector<Draw>{{0, 0, 800, 600, 0, 600, 800, 1200}, {0, 0, 800, 600, 0, 0, 800, 600}}));
    EXPECT_EQ(BackgroundCall(g),
              (std::vector<Draw>{{0, 0, 800, 600, 0, 0, 800, 600}, {0, 600, 800, 600, 0, 0, 800, 0}}));
    EXPECT_EQ(g.BackgroundOffset, 0.0);
    BackgroundCall(g);
    EXPECT_EQ(g.BackgroundOffset, 1.0);
}

}  // namespace
}  // namespace orvanta::test
