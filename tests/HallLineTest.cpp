// The hall's line at the foot of the high-score screen: drawn only once there is something to
// tell, below the name prompt.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "InGameFolder.h"
#include "game/Game.h"
#include "screens/HighScores.h"

namespace orvanta::test {
namespace {

std::vector<NDX_DrawRecord> TextsDrawn(Game& g) {
    std::vector<NDX_DrawRecord> log;
    g.BackBuffer().DrawLog = &log;
    g.Input.PollInput();
    ScoresFrame(g);
    g.BackBuffer().DrawLog = nullptr;
    std::erase_if(log, [](const NDX_DrawRecord& d) { return d.Picture != "text"; });
    return log;
}

TEST(HallLine, DrawnAtTheFootOnlyWhenThereIsOne) {
    InGameFolder folder;
    Game g;
    g.Files = folder.Files();
    g.IntroActive = 0;
    g.ScoresActive = 1;
    g.ScoreTable = {"ANNA|500", "BO|300"};
    g.Score = 10;  // takes no place: no name prompt

    EXPECT_TRUE(TextsDrawn(g).empty()) << "no hall, nothing sent: the screen stays as it was";

    g.HallLine = "HALL: RANK 3";
    const auto drawn = TextsDrawn(g);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Target.Left, 280);
    EXPECT_EQ(drawn[0].Target.Top, 580);
}

}  // namespace
}  // namespace orvanta::test
