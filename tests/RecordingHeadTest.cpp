// A recording's head lines (version, music, the player's tables at start), the hall's
// submission made from them, and that a recording with its head still replays as before.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Harness.h"
#include "app/GameWatcher.h"
#include "app/HallSubmission.h"
#include "app/RecordingHead.h"

namespace orvanta::test {
namespace {

using nlohmann::json;

// Covers the path of a recording's head: it is formatted, found again in the text, turned into a
// submission for the hall, and written by a real run whose recording is then replayed. The tables
// travel as base64 in the head and in the submission, while RecordingHead holds their plain bytes.
// This sample is whole and well formed, and ends with one event line, which closes the head.
const std::string GoodHead = "# orvanta recording\n# version 1.0.0\n# music off\n# pass UkEK\n# scores \n1 clock 5\n";

TEST(RecordingHead, FoundOnlyWhenWholeAndWellFormed) {
    const auto head = FindRecordingHead(GoodHead);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Version, "1.0.0");
    EXPECT_FALSE(head->MusicOn);
    EXPECT_EQ(head->Pass, "RA\n");
    EXPECT_EQ(head->Scores, "");

    // Each text has a single reason to be refused, so a failure points to one rule. A head counts
    // only if its lines all come before the first event, each of them once.
    const struct {
        const char* Why;
        std::string Text;
    } bad[] = {
        {"no head at all", "1 clock 5\n"},
        {"an older recording's comment first", "# Orvanta recording: replay\n1 clock 5\n"},
        {"scores missing", "# orvanta recording\n# version 1.0.0\n# music on\n# pass \n1 clock 5\n"},
        {"a head line after the first event does not count",
         "# orvanta recording\n# version 1.0.0\n# music on\n# pass \n1 clock 5\n# scores \n"},
        {"pass not base64", "# orvanta recording\n# version 1.0.0\n# music on\n# pass R\n# scores \n"},
        {"music neither on nor off", "# orvanta recording\n# version 1.0.0\n# music loud\n# pass \n# scores \n"},
        {"a line twice", "# orvanta recording\n# version 1.0.0\n# music on\n# pass \n# pass \n# scores \n"},
    };
    for (const auto& c : bad) EXPECT_FALSE(FindRecordingHead(c.Text)) << c.Why;
}

TEST(RecordingHead, FormattedHeadIsFoundAgainWithBinaryTables) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. That byte, the 0xff and the line break in the scores would not survive as plain text
    // in a head line.
    RecordingHead head{"1.0.0", true, std::string("\x01\x00\xff", 3), "RA|850\r\n"};
    const auto found = FindRecordingHead(FormatRecordingHead(head) + "1 clock 0\n");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Pass, head.Pass);
    EXPECT_EQ(found->Scores, head.Scores);
    EXPECT_TRUE(found->MusicOn);
}

TEST(HallSubmissionBody, CarriesHeadCutNameAndClaim) {
    // The events at frames 200 and 201 lie on both sides of the cut at 200: the cut frame's own
    // event is kept and the later one dropped.
    const std::string recording = GoodHead + "10 key 57 down\n200 key 57 up\n201 clock 9\n";
    const json body = json::parse(BuildHallSubmission(recording, 200, "ember", HallClaim{850, 2}).Body);
    EXPECT_EQ(body["version"], "1.0.0");
    EXPECT_EQ(body["frames"], 200);
    EXPECT_EQ(body["recording"], GoodHead + "10 key 57 down\n200 key 57 up\n");
    // Still in base64, unlike the Pass that FindRecordingHead returns.
    EXPECT_EQ(body["pass"], "UkEK");
    EXPECT_EQ(body["scores"], "");
    EXPECT_EQ(body["settings"]["music"], "off");
    EXPECT_EQ(body["name"], "EMBER");
    EXPECT_EQ(body["claimed"], (json{{"score", 850}, {"level", 2}}));

    // Without a cut the hall chooses where to stop; a name the table cannot hold is left out
    // rather than have the hall refuse the whole body.
    const json uncut = json::parse(BuildHallSubmission(recording, std::nullopt, "TOO LONG NAME", std::nullopt).Body);
    EXPECT_FALSE(uncut.contains("frames"));
    EXPECT_EQ(uncut["recording"], recording);
    EXPECT_FALSE(uncut.contains("name"));
    EXPECT_FALSE(uncut.contains("claimed"));

    // Without a head there is nothing to take the version and tables from, so the body stays empty
    // and the reason is in Error; a caller has to look at these before sending.
    const HallSubmission headless = BuildHallSubmission("10 key 57 down\n", 20, "", std::nullopt);
    EXPECT_TRUE(headless.Body.empty());
    EXPECT_NE(headless.Error.find("head"), std::string::npos);
}

TEST(HallSubmissionBody, FinishedGameAsThePageReadsIt) {
    // The fields are filled by position, and the numbers all differ, so two swapped fields would
    // show up in the JSON.
    FinishedGame game{1, 850, 2, 4960, Ending::Esc, "RA", 5200};
    EXPECT_EQ(json::parse(FinishedGameJson(game)), (json{{"startLevel", 1},
                                                         {"score", 850},
                                                         {"level", 2},
                                                         {"frames", 4960},
                                                         {"ending", "esc"},
                                                         {"name", "RA"},
                                                         {"finishFrame", 5200}}));
}

// The recording keeps the tables as they were before the game read them, and a replay of it
// (head lines and all) gives the same state lines as the run that made it.
TEST(RecordingHead, RecordedRunReplaysFrameForFrame) {
    DataDir dir;
    // Read before the run, because the game may write to the file while it plays.
    const std::string scores = dir.ReadFile("data/scores.sco");
    // Text that is no level code must still reach the head byte for byte, its CR LF included.
    dir.WriteFile("data/pass.txt", "not a level code\r\n");
    const auto recording = dir.Path() / "run.txt";
    const std::string script = SkipIntro().Press(FramesToMenu + 20, 57).Press(FramesToMenu + 90, 203, 30).Text();
    const HeadlessResult played = RunGame(dir, script, {"--frames", "400", "--record", recording.string()});
    ASSERT_EQ(played.ExitCode, 0) << played.Stderr;

    const std::string text = dir.ReadFile("run.txt");
    const auto head = FindRecordingHead(text);
    ASSERT_TRUE(head) << text.substr(0, 300);
    EXPECT_EQ(head->Version, ORVANTA_VERSION);
    EXPECT_EQ(head->Pass, "not a level code\r\n");
    EXPECT_EQ(head->Scores, scores);

    // Both tables are put back as they were at the first start, so that a differing frame can only
    // come from the replay itself.
    dir.WriteFile("data/pass.txt", "not a level code\r\n");
    dir.WriteFile("data/scores.sco", scores);
    // The whole recording serves as the script, so the runner has to pass over the head lines.
    const HeadlessResult replayed = RunGame(dir, text, {"--frames", "400"});
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    // Equal lengths are required first, as the loop indexes both runs by the frames of the first.
    // It then stops at the first frame that differs.
    ASSERT_EQ(replayed.Frames.size(), played.Frames.size());
    for (std::size_t k = 0; k < played.Frames.size(); ++k) ASSERT_EQ(replayed.Frames[k], played.Frames[k]) << k;
}

}  // namespace
}  // namespace orvanta::test
