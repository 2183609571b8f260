// The high-score table: its scrambled file read and written through the real code, placement
// of a new score, name entry with the input lock, and the table as drawn.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataFileBytes.h"
#include "ForkedCopies.h"
#include "GlyphDraws.h"
#include "InGameFolder.h"
#include "app/Form1.h"
#include "app/FrameDriver.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "game/InputLock.h"
#include "kit/StringList.h"
#include "play/PlayBlock.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

class ScoresTest : public ::testing::Test {
protected:
    ScoresTest() {
        g.Files = folder.Files();
        g.IntroActive = 0;
        g.ScoresActive = 1;
        g.ShowFileError = [this](const std::string& message) { errors.push_back(message); };
    }

    void WriteScores(const std::vector<std::string>& plain) {
        folder.Dir().WriteFile("data/scores.sco", ScoreFileBytes(plain));
    }
    std::string ScoreFile() const { return folder.Dir().ReadFile("data/scores.sco"); }

    void Frame() {
        g.Input.PollInput();
        ScoresFrame(g);
    }

    void Hold(int key, bool down = true) { g.Input.SetKey(key, down); }

    // A score placed at row 1 of a four-entry table, the lock clear, ready for a name.
    void PlaceAtRowOne() {
        g.ScoreTable = {"ANNA|500", "BO|300", "CY|200", "DEE|100"};
        g.Score = 400;
        Frame();
        ASSERT_EQ(g.InsertedRow, 1);
        g.InputLock = 0;
    }

    void Type(const std::string& text) {
        for (char c : text) NameEntryKeyPress(g, c);
    }

    InGameFolder folder;
    Game g;
    std::vector<std::string> errors;
};

TEST_F(ScoresTest, FileRoundTripKeepsEveryLineByteForByte) {
    // Damaged lines (no "|", a score that is no number or does not fit 32 bits) are kept as
    // they are and written back unchanged.
    const std::vector<std::string> plain{"ANNA|5000",     "BO|300", "BROKEN LINE", "X|12x",
                                         "Y|99999999999", "Z|-7",   "|0",          "`\\^_]|1"};
    WriteScores(plain);
    ASSERT_TRUE(LoadScoreTable(g));
    EXPECT_EQ(g.ScoreTable, plain);
    ASSERT_EQ(g.ScoreFileLines.size(), plain.size());
    EXPECT_EQ(g.ScoreFileLines[0], Scrambled("ANNA|5000"));

    fs::remove(folder.Dir().Data("scores.sco"));
    SaveScoreTable(g);
    EXPECT_EQ(ScoreFile(), ScoreFileBytes(plain));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(folder.Dir().Data("scores.sco.tmp")));
}

TEST_F(ScoresTest, BareLineFeedsAreReadAndWrittenBackAsCrLf) {
    folder.Dir().WriteFile("data/scores.sco", ScoreFileBytes({"A|3", "B|2", "C|1"}, "\n"));
    ASSERT_TRUE(LoadScoreTable(g));
    EXPECT_EQ(g.ScoreTable, (std::vector<std::string>{"A|3", "B|2", "C|1"}));
    SaveScoreTable(g);
    EXPECT_EQ(ScoreFile(), ScoreFileBytes({"A|3", "B|2", "C|1"}));
}

// The starting table as the generator ships it: ten entries, the lowest 5000.
std::vector<std::string> StartingTable() { return {StartingScoreEntries.begin(), StartingScoreEntries.end()}; }

// A table that cannot be used: it is kept beside, the player is told, the starting table
// takes its place (in memory and in the file), and the next score is placed in it.
struct UnusableTableCase {
    const char* Name;
    std::optional<std::string> Bytes;  // nothing: no file at all
    std::vector<std::string> Told;
};
void PrintTo(const UnusableTableCase& c, std::ostream* out) { *out << c.Name; }

const std::string Kept =
    "data/scores.sco could not be used: it is kept as data/scores.sco.damaged, and the starting high-score table "
    "takes its place.";

std::string Repeated(const std::string& line, std::size_t times) {
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i) bytes += line;
    return bytes;
}

class UnusableScoreTable : public ScoresTest, public ::testing::WithParamInterface<UnusableTableCase> {};

TEST_P(UnusableScoreTable, IsKeptBesideAndTheStartingTableTakesScoresAgain) {
    const UnusableTableCase& c = GetParam();
    const fs::path file = folder.Dir().Data("scores.sco"), kept = folder.Dir().Data("scores.sco.damaged");
    const std::string shipped = ScoreFile();
    fs::remove(file);
    if (c.Bytes) folder.Dir().WriteFile("data/scores.sco", *c.Bytes);

    EXPECT_FALSE(LoadScoreTable(g));
    EXPECT_EQ(errors, c.Told);
    EXPECT_EQ(g.ScoreTable, StartingTable());
    EXPECT_EQ(ScoreFile(), shipped) << "the starting table is written as the generator ships it";
    if (c.Bytes)
        EXPECT_EQ(ReadBytes(kept), *c.Bytes);
    else
        EXPECT_FALSE(fs::exists(kept));

    g.Score = 6000;
    Frame();
    EXPECT_EQ(g.ScorePlaced, 1);
    EXPECT_EQ(g.InsertedRow, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableScoreTable,
    ::testing::Values(
        UnusableTableCase{"Missing",
                          std::nullopt,
                          {"Cannot open file data/scores.sco", "The starting high-score table takes its place."}},
        UnusableTableCase{"Empty", "", {Kept}},
        UnusableTableCase{"Binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), {Kept}},
        UnusableTableCase{"NoValidEntry", ScoreFileBytes({"NO BAR", "X|12x", "Y|99999999999", "Z|"}), {Kept}},
        UnusableTableCase{
            "TwoMegabytesOfText", std::string(2 * 1024 * 1024, 'a'), {"Cannot open file data/scores.sco", Kept}},
        UnusableTableCase{
            "MoreEntriesThanTheLimit", Repeated(ScoreFileBytes({"A|1"}, "\n"), MaxScoreEntries + 1), {Kept}},
        UnusableTableCase{"HugeLineCount", std::string(60000, '\n'), {Kept}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// Some valid entries are enough: the file is read as it is, damaged lines and all, up to
// the limit on entries.
TEST_F(ScoresTest, ATableWithOneValidEntryOrAtTheLimitIsReadAsItIs) {
    for (const std::vector<std::string>& plain :
         {std::vector<std::string>{"JUNK", "A|7", ""}, std::vector<std::string>(MaxScoreEntries, "A|1")}) {
        WriteScores(plain);
        EXPECT_TRUE(LoadScoreTable(g));
        EXPECT_EQ(g.ScoreTable, plain);
        EXPECT_FALSE(fs::exists(folder.Dir().Data("scores.sco.damaged")));
    }
    EXPECT_TRUE(errors.empty());
}

struct PlacementCase {
    const char* Name;
    std::vector<std::string> Table;
    int Score;
    int Row;  // -1: not placed
    std::vector<std::string> After;
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.Name; }

class ScorePlacement : public ScoresTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ScorePlacement, TakesTheFirstEntryItBeatsStrictly) {
    const PlacementCase& c = GetParam();
    g.ScoreTable = c.Table;
    g.Score = c.Score;
    Frame();
    EXPECT_EQ(g.ScoreTable, c.After);
    EXPECT_EQ(g.ScorePlaced, c.Row >= 0);
    EXPECT_EQ(g.NameEntryActive, c.Row >= 0);
    if (c.Row >= 0) {
        EXPECT_EQ(g.InsertedRow, c.Row);
    }
}

const std::vector<std::string> Four{"A|500", "B|300", "C|300", "D|100"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScorePlacement,
    ::testing::Values(
        PlacementCase{"AboveAll", Four, 600, 0, {"|600", "A|500", "B|300", "C|300"}},
        PlacementCase{"BelowEqualScores", Four, 300, 3, {"A|500", "B|300", "C|300", "|300"}},
        PlacementCase{"BetweenTwo", Four, 301, 1, {"A|500", "|301", "B|300", "C|300"}},
        PlacementCase{"EqualToTheLast", Four, 100, -1, Four},
        PlacementCase{"ZeroAmongZeros", {"A|0", "B|0"}, 0, -1, {"A|0", "B|0"}},
        PlacementCase{
            "DamagedEntriesRankAsZero", {"A|500", "JUNK", "B|x9", "C|100"}, 50, 1, {"A|500", "|50", "JUNK", "B|x9"}},
        PlacementCase{"AboveANegativeEntry", {"A|5", "Z|-5"}, 0, 1, {"A|5", "|0"}},
        PlacementCase{"OversizedScoreRanksAsZero", {"A|5", "B|4294967296"}, 1, 1, {"A|5", "|1"}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_F(ScoresTest, PlacesOnceAndKeepsLookingUntilTheScoreBeatsAnEntry) {
    g.ScoreTable = Four;
    g.Score = 50;
    Frame();
    EXPECT_EQ(g.ScorePlaced, 0);
    g.Score = 200;  // looked at again in the next frame
    Frame();
    EXPECT_EQ(g.ScoreTable, (std::vector<std::string>{"A|500", "B|300", "C|300", "|200"}));
    g.Score = 900;  // placed already: nothing more until the next level start
    Frame();
    EXPECT_EQ(g.ScoreTable, (std::vector<std::string>{"A|500", "B|300", "C|300", "|200"}));
    EXPECT_EQ(g.InsertedRow, 3);
}

TEST_F(ScoresTest, AcceptedCharacterBlocksTheNextForElevenFrames) {
    PlaceAtRowOne();
    Type("a");
    ASSERT_EQ(g.PlayerName, "A");
    int acceptedAfter = 0;
    for (int frame = 1; frame <= 30 && !acceptedAfter; ++frame) {
        Frame();
        Type("b");
        if (g.PlayerName == "AB") acceptedAfter = frame;
    }
    EXPECT_EQ(acceptedAfter, 11);
    EXPECT_EQ(g.NameLength, 2);
}

TEST_F(ScoresTest, OnlySmallLettersSpaceAndCodes92To96AreTaken) {
    struct Case {
        int Code;
        std::string Stored;  // empty: ignored
    };
    const Case cases[] = {{'a', "A"}, {'z', "Z"}, {' ', " "}, {92, "\\"}, {96, "`"}, {'A', ""}, {'Z', ""},
                          {'5', ""},  {91, ""},   {123, ""},  {'|', ""},  {13, ""},  {-23, ""}};
    g.ScorePlaced = 1;
    for (const Case& c : cases) {
        g.PlayerName.clear();
        g.NameLength = 0;
        g.InputLock = 0;
        NameEntryKeyPress(g, static_cast<char>(c.Code));
        EXPECT_EQ(g.PlayerName, c.Stored) << "code " << c.Code;
        EXPECT_EQ(g.NameLength, c.Stored.empty() ? 0 : 1) << "code " << c.Code;
        EXPECT_EQ(g.InputLock, c.Stored.empty() ? 0 : 1) << "code " << c.Code;
    }
}

TEST_F(ScoresTest, NameStopsAtTenCharactersAndBackspaceTakesOneBack) {
    PlaceAtRowOne();
    for (char c : std::string("abcdefghijk")) {
        NameEntryKeyPress(g, c);
        g.InputLock = 0;
    }
    EXPECT_EQ(g.PlayerName, "ABCDEFGHIJ");
    EXPECT_EQ(g.NameLength, 10);

    // Backspace does not take the lock, so two in a row both act.
    Type("\b\b");
    EXPECT_EQ(g.PlayerName, "ABCDEFGH");
    EXPECT_EQ(g.NameLength, 8);
    EXPECT_EQ(g.InputLock, 0);

    // Right after a typed character it waits for the lock like any other key.
    Type("x\b");
    EXPECT_EQ(g.PlayerName, "ABCDEFGHX");
    EXPECT_EQ(g.NameLength, 9);
}

TEST_F(ScoresTest, BackspaceStopsAtAnEmptyNameAndNothingIsTakenBeforePlacement) {
    Type("\b");
    EXPECT_EQ(g.NameLength, 0);
    Type("a");
    EXPECT_EQ(g.PlayerName, "");
    EXPECT_EQ(g.InputLock, 0);
}

TEST_F(ScoresTest, EnterStoresTheNameAndWritesTheFileOnce) {
    WriteScores({"ANNA|500", "BO|300", "CY|200", "DEE|100"});
    ASSERT_TRUE(LoadScoreTable(g));
    g.Score = 400;
    Frame();
    g.InputLock = 0;
    Type("zoe");
    EXPECT_EQ(g.PlayerName, "Z");  // the lock held back the rest
    for (char c : std::string("oe")) {
        g.InputLock = 0;
        Type(std::string(1, c));
    }
    Hold(KeyEnter);
    Frame();
    const std::vector<std::string> stored{"ANNA|500", "ZOE|400", "BO|300", "CY|200"};
    EXPECT_EQ(g.ScoreTable, stored);
    EXPECT_EQ(g.NameEntryActive, 0);
    EXPECT_EQ(g.NameLength, 0);
    EXPECT_EQ(ScoreFile(), ScoreFileBytes(stored));

    // Enter still held: the entry is closed, nothing is written again.
    fs::remove(folder.Dir().Data("scores.sco"));
    Frame();
    EXPECT_FALSE(fs::exists(folder.Dir().Data("scores.sco")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScoresTest, EscWaitsForTheLockAndLeavesAnUnfinishedEntryInMemoryOnly) {
    WriteScores(Four);
    ASSERT_TRUE(LoadScoreTable(g));
    const std::string before = ScoreFile();
    g.Score = 400;
    Frame();
    g.InputLock = 0;
    Type("q");
    Hold(KeyEsc);
    Frame();
    EXPECT_EQ(g.ScoresActive, 1) << "the typed character's lock holds Esc back";
    for (int frame = 0; frame < 11 && g.ScoresActive; ++frame) Frame();
    EXPECT_EQ(g.ScoresActive, 0);
    EXPECT_EQ(g.MenuActive, 1);
    EXPECT_EQ(g.InputLock, 1);
    EXPECT_EQ(g.InputLockCounter, 1);
    EXPECT_EQ(g.NameEntryActive, 1);
    EXPECT_EQ(g.ScoreTable[1], "|400");
    EXPECT_EQ(ScoreFile(), before);
}

// Another copy of the game wrote the table after this one read it: this copy's new entries,
// the unfinished one of an earlier game too, go into the table as the file holds it now.
TEST_F(ScoresTest, EntriesPlacedSinceTheLastReadAreMergedIntoWhatAnotherCopyWrote) {
    WriteScores({"A|500", "B|400", "C|300", "D|200", "E|100"});
    ASSERT_TRUE(LoadScoreTable(g));
    g.Score = 350;
    Frame();
    g.ScorePlaced = 0;  // a new game, the entry left unfinished
    g.Score = 450;
    Frame();
    ASSERT_EQ(g.ScoreTable, (std::vector<std::string>{"A|500", "|450", "B|400", "|350", "C|300"}));
    WriteScores({"A|500", "OTHER|420", "B|400", "C|300", "D|200"});
    g.PlayerName = "ME";
    Hold(KeyEnter);
    Frame();
    const std::vector<std::string> merged{"A|500", "ME|450", "OTHER|420", "B|400", "|350"};
    EXPECT_EQ(ScoreFile(), ScoreFileBytes(merged));
    EXPECT_EQ(g.ScoreTable, merged);
    EXPECT_TRUE(errors.empty());

    // The file is now as this copy left it: the next save writes the table as it stands.
    g.ScoreTable[4] = "ME TOO|360";
    SaveScoreTable(g);
    EXPECT_EQ(ScoreEntriesOf(ScoreFile())[4], "ME TOO|360");
}

// Another copy holds the lock for longer than a save may wait: nothing is written, the player
// is told, and the entry is written with the next save.
TEST_F(ScoresTest, ATableLockedByAnotherCopyIsNotWrittenAndThePlayerIsTold) {
    WriteScores(Four);
    ASSERT_TRUE(LoadScoreTable(g));
    g.ScoreTable[0] = "ME|900";
    const int lock = ::open((folder.Dir().Path() / "data/scores.sco.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    SaveScoreTable(g);
    ::close(lock);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"data/scores.sco is in use by another copy of the game and was not written."}));
    EXPECT_EQ(ScoreFile(), ScoreFileBytes(Four));

    errors.clear();
    SaveScoreTable(g);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ScoreEntriesOf(ScoreFile())[0], "ME|900");
}

// A write into a data folder that has gone is reported and makes no folder or file.
TEST_F(ScoresTest, AWriteIntoAMissingDataFolderIsReportedAndCreatesNothing) {
    g.ScoreTable = Four;
    fs::remove_all(folder.Dir().Path() / "data");
    SaveScoreTable(g);
    EXPECT_EQ(errors, (std::vector<std::string>{"Cannot create file data/scores.sco"}));
    EXPECT_FALSE(fs::exists(folder.Dir().Path() / "data"));
}

// Glyphs of the row whose top is at y, within the pixel columns from..to.
std::string RowText(const std::vector<DrawnGlyph>& glyphs, int y, int from, int to) {
    std::string text;
    for (const auto& d : glyphs)
        if (d.Y == y && d.X >= from && d.X < to) text += d.Char;
    return text;
}

std::vector<int> RowXs(const std::vector<DrawnGlyph>& glyphs, int y, int from) {
    std::vector<int> xs;
    for (const auto& d : glyphs)
        if (d.Y == y && d.X >= from) xs.push_back(d.X);
    return xs;
}

TEST_F(ScoresTest, TableIsDrawnWithRanksNamesAndRightAlignedScores) {
    g.ScoreTable = {"ANNA|5000", "BO|300", "BROKEN LINE", "X|12x", "E|5", "F|4", "G|3", "H|2", "I|1", "JO|0"};
    g.Score = 250;  // placed at row 2, shown while a name is typed
    g.PlayerName = "KAI";
    std::vector<NDX_DrawRecord> log;
    g.BackBuffer().DrawLog = &log;
    Frame();
    const auto glyphs = LargeGlyphs(log);
    const int scoreLeft = 480;

    EXPECT_EQ(TextAtY(glyphs, 120), "HIGH SCORES:");
    ASSERT_FALSE(RowXs(glyphs, 120, 0).empty());
    EXPECT_EQ(RowXs(glyphs, 120, 0).front(), 320);
    EXPECT_EQ(RowText(glyphs, 189, 0, scoreLeft), "1. ANNA");
    ASSERT_FALSE(RowXs(glyphs, 189, 0).empty());
    EXPECT_EQ(RowXs(glyphs, 189, 0).front(), 245);
    // Drawn from the last digit leftwards, without the margin.
    EXPECT_EQ(RowText(glyphs, 189, scoreLeft, 800), "0005");
    EXPECT_EQ(RowXs(glyphs, 189, scoreLeft), (std::vector<int>{540, 525, 510, 495}));

    const int placedY = 189 + 23 * 2;
    EXPECT_EQ(RowText(glyphs, placedY, 0, scoreLeft), "3. KAI");  // rank, then the name at column 19
    EXPECT_EQ(RowXs(glyphs, placedY, 0), (std::vector<int>{245, 260, 275, 540, 525, 510, 290, 305, 320}));
    EXPECT_EQ(RowText(glyphs, placedY, scoreLeft, 800), "052");

    // A damaged line stands as it is: no "|", all name; the small x has no glyph and takes no cell.
    EXPECT_EQ(RowText(glyphs, 189 + 23 * 3, 0, scoreLeft), "4. BROKEN LINE");
    EXPECT_EQ(RowText(glyphs, 189 + 23 * 3, scoreLeft, 800), "");
    EXPECT_EQ(RowText(glyphs, 189 + 23 * 4, scoreLeft, 800), "21");
    EXPECT_EQ(RowXs(glyphs, 189 + 23 * 4, scoreLeft), (std::vector<int>{540, 525}));

    EXPECT_EQ(RowText(glyphs, 189 + 23 * 9, 0, scoreLeft), "10. I");
    EXPECT_EQ(g.ScoreTable.size(), 10u);

    ASSERT_EQ(std::count_if(log.begin(), log.end(), [](auto& d) { return d.Picture == "text"; }), 1);
    const auto prompt = std::find_if(log.begin(), log.end(), [](auto& d) { return d.Picture == "text"; });
    EXPECT_EQ(prompt->Target.Left, 280);
    EXPECT_EQ(prompt->Target.Top, 560);

    // Once the name is stored the prompt and the typed name go.
    g.NameEntryActive = 0;
    log.clear();
    Frame();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& d) { return d.Picture == "text"; }), 0);
    EXPECT_EQ(RowText(LargeGlyphs(log), placedY, 0, scoreLeft), "3. ");
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// A whole game's end through the real start-up, frame driver and key-press event: the last
// life lost to the monster catcher, the banner, then the table with the new name written.
// The game starts on its last life with no monsters left and the catcher about to come in.
TEST(GameEnd, LastLifeLostToTheCatcherEndsInTheBannerAndTheHighScores) {
    InGameFolder folder;
    Game g;
    g.Files = folder.Files();
    TForm1 form(g, nullptr);
    form.FormCreate();
    ASSERT_EQ(g.ScoreTable.size(), 10u);
    const std::vector<std::string> before = g.ScoreTable;
    auto scoreOf = [](const std::string& entry) { return std::stoi(entry.substr(entry.find('|') + 1)); };
    const int score = scoreOf(before[4]) + 1;  // beats the delivered table's fifth entry
    ASSERT_GT(scoreOf(before[3]), score);

    g.IntroActive = 0;
    g.GameActive = 1;
    g.Lives = 0;
    g.Score = score;
    g.MonsterList.Clear();
    g.KillerList.Clear();
    g.Catcher.Timer = 6479;

    int frame = 0;
    auto runUntil = [&](auto done, int limit) {
        for (int k = 0; k < limit && !done(); ++k, ++frame) RunFrame(g);
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return g.Catcher.Active != 0; }, 5));
    ASSERT_TRUE(runUntil([&] { return g.Dragon.Dying != 0; }, 2000)) << "the catcher never reached the dragon";
    EXPECT_EQ(g.Catcher.Active, 0);
    ASSERT_TRUE(runUntil([&] { return g.BannerActive != 0; }, 1000));
    EXPECT_EQ(g.Lives, -1);
    EXPECT_EQ(g.GameOver, 1);
    EXPECT_EQ(g.GameActive, 0);

    const int bannerStart = frame;
    ASSERT_TRUE(runUntil([&] { return g.ScoresActive != 0; }, 300));
    EXPECT_EQ(frame - bannerStart, 201);
    EXPECT_EQ(g.BannerText, "GAME OVER");
    EXPECT_EQ(g.Lives, 3);
    EXPECT_EQ(g.Level, 1);

    RunFrame(g);  // the table's first frame places the score
    EXPECT_EQ(g.InsertedRow, 4);
    EXPECT_EQ(g.ScoreTable[4], "|" + std::to_string(score));
    for (char c : std::string("jo")) {
        form.FormKeyPress(c);
        for (int k = 0; k < 11; ++k) RunFrame(g);
    }
    EXPECT_EQ(g.PlayerName, "JO");
    g.Input.SetKey(KeyEnter, true);
    RunFrame(g);

    std::vector<std::string> expected = before;
    expected.insert(expected.begin() + 4, "JO|" + std::to_string(score));
    expected.pop_back();
    Game reread;
    reread.Files = folder.Files();
    ASSERT_TRUE(LoadScoreTable(reread));
    EXPECT_EQ(reread.ScoreTable, expected);
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// Two copies of the game on one folder, each placing and confirming a score in the table both
// read at start: whichever writes second finds the other's entry and keeps it. Run a few times,
// so that the two saves also meet at the lock.
TEST(TwoCopies, SavingScoresAtOnceKeepsBothEntries) {
    InGameFolder folder;
    const std::vector<std::string> start{"A|500", "B|400", "C|300", "D|200"};
    auto copy = [&folder](const char* name, int score) {
        return [=, &folder](const std::function<void()>& together) {
            Game g;
            g.Files = folder.Files();
            std::vector<std::string> errors;
            g.ShowFileError = [&](const std::string& message) { errors.push_back(message); };
            g.IntroActive = 0;
            g.ScoresActive = 1;
            if (!LoadScoreTable(g)) return false;
            together();
            g.Score = score;
            ScoresFrame(g);
            g.PlayerName = name;
            g.Input.SetKey(KeyEnter, true);
            g.Input.PollInput();
            ScoresFrame(g);
            return errors.empty();
        };
    };
    for (int round = 0; round < 10; ++round) {
        folder.Dir().WriteFile("data/scores.sco", ScoreFileBytes(start));
        EXPECT_EQ(RunInForkedCopies({copy("ONE", 450), copy("TWO", 350)}), (std::vector<int>{0, 0}))
            << "round " << round;
        EXPECT_EQ(ScoreEntriesOf(folder.Dir().ReadFile("data/scores.sco")),
                  (std::vector<std::string>{"A|500", "ONE|450", "B|400", "TWO|350"}))
            << "round " << round;
    }
}

}  // namespace
}  // namespace orvanta::test
