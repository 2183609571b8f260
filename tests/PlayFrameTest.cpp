// Whole frames of play through the headless runner: a blown bubble traps an enemy, the dragon
// bursts it and its bonus drops in and is picked up; the level's own enemy kind moves (and
// shoots, on a killer level) while the other kind stands where it was spawned; and the bonus
// pass, which runs before the dragon's, sees the dragon where the previous frame left it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Harness.h"
#include "game/Constants.h"

namespace orvanta::test {
namespace {

constexpr int GameStart = FramesToMenu + 2;  // the frame of the click on NEW GAME

struct PlayCase {
    const char* Name;
    int Level;
    bool KillerLevel;
    int Seed;
    Script Keys;  // from the frame after the click on
    int Frames;
    // The frames of what the keys bring about; PickedUp and FirstShot are 0 where the run has none.
    int Trapped, Burst, BonusDropped, PickedUp, FirstShot;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.Name; }

bool SameCell(const nlohmann::json& a, const nlohmann::json& b) { return a["Col"] == b["Col"] && a["Row"] == b["Row"]; }

bool Heard(const nlohmann::json& frame, const std::string& sound) {
    const auto& sounds = frame["sounds"];
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

class PlayFrames : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayFrames, TrapBurstBonusAndTheEnemyKindsAsTheLevelPlaysThem) {
    const PlayCase& c = GetParam();
    DataDir dir;
    const std::string script = SkipIntro().Click(GameStart, 300, 100).Text() + c.Keys.Text();
    const auto r = RunGame(
        dir, script,
        {"--frames", std::to_string(c.Frames), "--level", std::to_string(c.Level), "--seed", std::to_string(c.Seed)});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(c.Frames + 1));
    ASSERT_EQ(r[GameStart]["GameActive"], 1);
    ASSERT_EQ(r[c.Frames]["Lives"], 3) << "the dragon was killed: the run no longer shows what it is made for";
    // The enemy kind that plays the level, and the one that stands by unseen.
    const char* movers = c.KillerLevel ? "KillerList" : "MonsterList";
    const char* bystanders = c.KillerLevel ? "MonsterList" : "KillerList";

    // The kind the level does not use never moves, and only killers shoot.
    for (int k = GameStart; k <= c.Frames; ++k) {
        ASSERT_EQ(r[k][bystanders], r[GameStart][bystanders]) << "frame " << k;
        if (c.FirstShot == 0 || k < c.FirstShot) {
            ASSERT_TRUE(r[k]["BulletList"].empty()) << "frame " << k;
        }
    }
    if (c.FirstShot) {
        EXPECT_FALSE(r[c.FirstShot]["BulletList"].empty());
    }
    EXPECT_NE(r[GameStart + 1][movers], r[GameStart][movers]);

    // A bubble of the dragon's takes a free enemy in, and is gone.
    const auto& before = r[c.Trapped - 1];
    const auto& trapped = r[c.Trapped];
    ASSERT_EQ(trapped[movers].size(), before[movers].size());
    std::size_t caught = 0;
    while (caught < trapped[movers].size() && trapped[movers][caught]["Trapped"] == 0) ++caught;
    ASSERT_LT(caught, trapped[movers].size()) << "nothing was trapped in frame " << c.Trapped;
    for (const auto& e : before[movers]) EXPECT_EQ(e["Trapped"], 0);
    const bool blownNow = before["Dragon"]["FireCount"] == 1 && trapped["Dragon"]["FireCount"] == 0;
    EXPECT_EQ(trapped["BubbleList"].size() + 1, before["BubbleList"].size() + (blownNow ? 1 : 0));
    EXPECT_TRUE(Heard(trapped, "sounds/bubbleBurst.wav"));

    // The dragon reaches it in its bubble and bursts it.
    EXPECT_EQ(r[c.Burst - 1][movers][caught]["Trapped"], 1);
    const auto& burst = r[c.Burst][movers][caught];
    EXPECT_EQ(burst["Dead"], 1);
    EXPECT_EQ(burst["Trapped"], 0);
    EXPECT_TRUE(SameCell(burst, r[c.Burst]["Dragon"]));
    EXPECT_TRUE(Heard(r[c.Burst], "sounds/catch.wav"));

    // Once it has flown off the field, a bonus drops in.
    const auto& flying = r[c.BonusDropped - 1];
    EXPECT_EQ(flying[movers][caught]["Dead"], 1);
    EXPECT_TRUE(flying["BonusList"].empty());
    EXPECT_EQ(r[c.BonusDropped][movers].size() + 1, flying[movers].size());
    ASSERT_EQ(r[c.BonusDropped]["BonusList"].size(), 1u);
    EXPECT_EQ(r[c.BonusDropped]["BonusList"][0]["Y"], 80.0);

    if (c.PickedUp == 0) return;
    // The dragon walks into the resting bonus in one frame; the bonus pass sees it there in
    // the next, and the bonus is worth 50 points for each step of its kind.
    const auto& bonus = r[c.PickedUp]["BonusList"][0];
    EXPECT_EQ(bonus["Alive"], 0);
    EXPECT_EQ(r[c.PickedUp - 1]["BonusList"][0]["Alive"], 1);
    EXPECT_EQ(r[c.PickedUp - 1]["BonusList"][0]["Y"], r[c.PickedUp - 2]["BonusList"][0]["Y"]) << "still falling";
    EXPECT_TRUE(SameCell(r[c.PickedUp - 1]["Dragon"], bonus));
    EXPECT_FALSE(SameCell(r[c.PickedUp - 2]["Dragon"], bonus));
    EXPECT_EQ(r[c.PickedUp]["Score"].get<int>() - r[c.PickedUp - 1]["Score"].get<int>(),
              50 * (bonus["Kind"].get<int>() + 1));
    EXPECT_EQ(r[c.PickedUp - 1]["Score"], 0);
    EXPECT_TRUE(Heard(r[c.PickedUp], "sounds/bonus.wav"));
}

std::vector<PlayCase> PlayCases() {
    return {
        // The dragon steps two cells right, turns and blows to the left: the first monster down
        // the left edge is trapped where it lands. The dragon walks back under it and jumps to
        // burst it; the bonus comes to rest on the platform of row 7 in column 4, and the dragon
        // walks there and climbs onto it with three jumps.
        {"OrdinaryLevel", 1, false, 1,
         Script()
             .Press(GameStart + 1, KeyRight, 40)
             .Press(GameStart + 41, KeyLeft)
             .Press(GameStart + 42, KeySpace, 199)
             .Press(GameStart + 242, KeyLeft, 39)
             .Press(GameStart + 323, KeyUp)
             .Press(GameStart + 430, KeyRight, 60)
             .Press(GameStart + 491, KeyUp)
             .Press(GameStart + 561, KeyUp)
             .Press(GameStart + 631, KeyUp),
         GameStart + 660, 421, 524, 567, 833, 0},
        // Space held: a killer falling down column 2 is trapped where it lands, beside the
        // dragon, which steps under it and jumps. Meanwhile a killer on the platform of row 3
        // shoots.
        {"KillerLevel", 4, true, 1,
         Script()
             .Press(GameStart + 1, KeySpace, 376)
             .Press(GameStart + 377, KeyRight, 20)
             .Press(GameStart + 397, KeyUp),
         GameStart + 440, 556, 578, 611, 0, 608},
    };
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayFrames, ::testing::ValuesIn(PlayCases()),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

}  // namespace
}  // namespace orvanta::test
