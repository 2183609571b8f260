// Watching a recorded game: every frame that a seek, a speed, a pause or a frame step shows is
// the frame the game reaches there, its state and its picture, and seeking back puts the
// game's own tables back as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DataFileBytes.h"
#include "InGameFolder.h"
#include "app/Form1.h"
#include "app/ScriptPlayer.h"
#include "app/StateFile.h"
#include "app/WatchPlayer.h"
#include "app/WatchedGame.h"
#include "game/Game.h"
#include "kit/InputScript.h"

namespace orvanta::test {

namespace {

namespace fs = std::filesystem;

const fs::path Frames = fs::path(ORVANTA_SOURCE_DIR) / "bench" / "frames";

// A won level, the scroll to level 2, play there, Esc and a name entered in the table
// (bench/frames/play.txt), with a pause of 100 frames in the middle of level 1 (frames 2001 to
// 2100), the events after it 100 frames later.
std::string Recording() {
    std::string text = "2000 key 25 down\n2001 key 25 up\n2100 key 25 down\n2101 key 25 up\n";
    for (ScriptEvent e : ParseInputScript(ReadBytes(Frames / "play.txt")).Script.Events) {
        if (e.Frame >= 2000) e.Frame += 100;
        text += FormatScriptEvent(e) + "\n";
    }
    return text;
}
constexpr int LastFrame = 5600;

InputScript Parsed(const std::string& text) {
    auto parsed = ParseInputScript(text);
    EXPECT_EQ(parsed.Error, "");
    std::stable_sort(parsed.Script.Events.begin(), parsed.Script.Events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.Frame < b.Frame; });
    return std::move(parsed.Script);
}

std::string StateLine(Game& g, int frame) {
    std::ostringstream line;
    WriteStateLine(line, g, frame, false);
    return line.str();
}

std::uint64_t PictureHash(const Game& g) {
    const NDX_Surface& p = g.BackBuffer();
    std::uint64_t hash = 1469598103934665603u;
    for (int i = 0; i < p.Width() * p.Height(); ++i) hash = (hash ^ p.Pixels()[i]) * 1099511628211u;
    return hash;
}

// The recording in a game of its own, started in a copy of the game's folder with the low table.
struct ScriptedGame {
    explicit ScriptedGame(const std::string& recording, int level = 1)
        : script(Parsed(recording)), form(game, nullptr, Setup()) {
        folder.Dir().WriteFile("data/scores.sco", ReadBytes(Frames / "low-scores.sco"));
        game.Files = folder.Files();
        game.ShowFileError = [](const std::string&) {};
        // As --level N: the game starts there.
        game.Level = level;
        form.FormCreate();
    }
    ~ScriptedGame() { form.FormDestroy(); }
    FormSetup Setup() {
        FormSetup setup;
        setup.Script = &script;
        setup.Clock = [this] { return std::int64_t{form.Frame() / 60}; };
        return setup;
    }
    std::string Table() const { return folder.Dir().ReadFile("data/scores.sco"); }

    InGameFolder folder;
    Game game;
    ScriptPlayer script;
    TForm1 form;
};

// What the game shows at each frame when it runs straight through, every frame drawn.
struct Shown {
    std::string State;
    std::uint64_t Picture = 0;
};

class WatchPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        straight_ = new std::map<int, Shown>;
        ScriptedGame run(Recording());
        (*straight_)[0] = {StateLine(run.game, 0), PictureHash(run.game)};
        while (run.game.Running && run.form.Frame() < LastFrame) {
            run.form.RunNextFrame();
            const int k = run.form.Frame();
            (*straight_)[k] = {StateLine(run.game, k), PictureHash(run.game)};
        }
        finalTable_ = new std::string(run.Table());
    }
    static void TearDownTestSuite() {
        delete straight_;
        delete finalTable_;
    }

    WatchPlayerTest()
        : watch_(watched_.game, watched_.form, watched_.script, (watched_.folder.Dir().Path() / "data").string()) {
        watch_.Prepare(LastFrame);
    }

    // The frame on show is the one the straight run showed there.
    void ExpectShowsStraightFrame(const std::string& how) {
        const int k = watch_.Frame();
        ASSERT_TRUE(straight_->count(k)) << how << ": frame " << k;
        EXPECT_EQ(StateLine(watched_.game, k), straight_->at(k).State) << how << ": state of frame " << k;
        EXPECT_EQ(PictureHash(watched_.game), straight_->at(k).Picture) << how << ": picture of frame " << k;
    }

    static std::map<int, Shown>* straight_;
    static std::string* finalTable_;
    ScriptedGame watched_{Recording()};
    WatchPlayer watch_;
};

std::map<int, Shown>* WatchPlayerTest::straight_ = nullptr;
std::string* WatchPlayerTest::finalTable_ = nullptr;

}  // namespace

TEST_F(WatchPlayerTest, ASeekShowsTheFrameTheGameReachesThereFromAnyFrameBefore) {
    ASSERT_EQ(watch_.LastFrame(), LastFrame);
    ASSERT_EQ(watch_.Frame(), 0);
    // Around the pause (P down at 2000: 2001 pauses over 2000's picture, 2101 goes on) and the
    // kept snapshots (every 3,600 frames), the first and the last frame.
    const std::vector<int> frames = {1,    2,    1999, 2000, 2001, 2002, 2050, 2101,
                                     2102, 2103, 3599, 3600, 3601, 4000, 5419, LastFrame};
    for (int k : frames) {
        watch_.Seek(k);
        ASSERT_EQ(watch_.Frame(), k);
        ExpectShowsStraightFrame("forward");
    }
    for (auto k = frames.rbegin(); k != frames.rend(); ++k) {
        watch_.Seek(*k);
        ExpectShowsStraightFrame("back");
    }
    for (int k : {3600, 2050, 5000, 0, 3601, 2001, 2000}) {
        watch_.Seek(k);
        ExpectShowsStraightFrame("jumping about");
    }
    watch_.Seek(-5);
    EXPECT_EQ(watch_.Frame(), 0);
    watch_.Seek(LastFrame + 100);
    EXPECT_EQ(watch_.Frame(), LastFrame);
}

// Playing steps frames at the speed's pace; pausing and stepping change what is shown, never
// the frame the game reaches.
TEST_F(WatchPlayerTest, SpeedsPausesAndFrameStepsReachTheRecordedFrames) {
    using C = WatchPlayer::Control;
    struct Case {
        int Quarters, Steps, Advance;
    };
    watch_.Seek(1000);
    for (const Case c :
         {Case{4, 10, 10}, Case{1, 10, 2}, Case{2, 9, 4}, Case{8, 5, 10}, Case{16, 20, 80}, Case{32, 30, 240}}) {
        ASSERT_TRUE(watch_.SetSpeed(c.Quarters));
        const int from = watch_.Frame();
        for (int i = 0; i < c.Steps; ++i) ASSERT_TRUE(watch_.Step(nullptr));
        EXPECT_EQ(watch_.Frame(), from + c.Advance) << "speed " << c.Quarters << "/4";
        ExpectShowsStraightFrame("playing at " + std::to_string(c.Quarters) + "/4");
    }
    EXPECT_FALSE(watch_.SetSpeed(3));
    EXPECT_EQ(watch_.Speed(), 32);

    const int at = watch_.Frame();
    watch_.SetPaused(true);
    for (int i = 0; i < 5; ++i) watch_.Step(nullptr);
    EXPECT_EQ(watch_.Frame(), at) << "paused, yet frames ran";
    ExpectShowsStraightFrame("paused");

    watch_.SetPaused(false);
    for (C c : {C::FrameForward, C::FrameForward, C::FrameForward, C::FrameBack}) watch_.Apply(c);
    EXPECT_TRUE(watch_.Paused()) << "a frame step pauses";
    EXPECT_EQ(watch_.Frame(), at + 2);
    ExpectShowsStraightFrame("stepped");

    watch_.Apply(C::Slower);
    EXPECT_EQ(watch_.Speed(), 16);
    watch_.Seek(LastFrame - 10);
    watch_.Apply(C::PlayPause);
    for (int i = 0; i < 5; ++i) watch_.Step(nullptr);
    EXPECT_EQ(watch_.Frame(), LastFrame);
    EXPECT_TRUE(watch_.Paused()) << "played on past the last frame";
    watch_.Apply(C::PlayPause);
    EXPECT_EQ(watch_.Frame(), 0) << "play at the end starts again";
    EXPECT_FALSE(watch_.Paused());
}

// Marks where each level starts and each life is lost (the last one with the game over); the
// keys' controls go from one to the next.
TEST(WatchMarks, AreWhereLevelsStartAndLivesAreLost) {
    using K = WatchMark::Kind;
    struct Case {
        std::string Recording;
        int Level, Last;
        std::vector<std::pair<K, int>> Marks;  // kind, frame; levels start at 190, after the menu
    };
    const Case cases[] = {
        {ReadBytes(Frames / "killers.txt"),
         4,
         4300,
         {{K::LevelStart, 190}, {K::LifeLost, 1068}, {K::LifeLost, 1770}, {K::LifeLost, 2422}, {K::LifeLost, 3800}}},
        {ReadBytes(Frames / "play.txt"), 1, 5420, {{K::LevelStart, 190}, {K::LevelStart, 0}}},
    };
    for (const Case& c : cases) {
        ScriptedGame run(c.Recording, c.Level);
        WatchPlayer watch(run.game, run.form, run.script, (run.folder.Dir().Path() / "data").string());
        watch.Prepare(c.Last);
        const auto& marks = watch.Marks();
        ASSERT_EQ(marks.size(), c.Marks.size()) << "level " << c.Level;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].What, c.Marks[i].first) << "mark " << i;
            if (c.Marks[i].second) {
                EXPECT_EQ(marks[i].Frame, c.Marks[i].second) << "mark " << i;
            }
        }
        // The level's own number, where play reaches it.
        const WatchMark& last = marks.back();
        watch.Seek(last.Frame);
        EXPECT_EQ(run.game.Level, last.Level);
        if (last.What == K::LevelStart) {
            EXPECT_EQ(last.Level, 2);
            EXPECT_EQ(run.game.GameActive, 1);
            watch.Seek(last.Frame - 1);
            EXPECT_EQ(run.game.Level, 1) << "level 2 starts before frame " << last.Frame;
        }

        using C = WatchPlayer::Control;
        watch.Apply(C::Start);
        std::vector<int> visited, expected;
        for (std::size_t i = 0; i <= marks.size(); ++i) {
            watch.Apply(C::NextMark);
            visited.push_back(watch.Frame());
        }
        for (const WatchMark& m : marks) expected.push_back(m.Frame);
        expected.push_back(c.Last);
        EXPECT_EQ(visited, expected);
        watch.Apply(C::PreviousMark);
        EXPECT_EQ(watch.Frame(), marks.back().Frame);
    }
}

// The game writes its table at the name entry and reads it again there: seeking back before it
// puts the file back, and the game writes it again as it did.
TEST_F(WatchPlayerTest, SeekingBackPutsTheGamesTablesBackAsTheyWere) {
    const std::string atStart = ReadBytes(Frames / "low-scores.sco");
    EXPECT_EQ(watched_.Table(), atStart);
    ASSERT_NE(*finalTable_, atStart) << "the recording no longer enters a name";
    watch_.Seek(LastFrame);
    EXPECT_EQ(watched_.Table(), *finalTable_);
    watch_.Seek(100);
    EXPECT_EQ(watched_.Table(), atStart);
    watch_.Seek(LastFrame);
    EXPECT_EQ(watched_.Table(), *finalTable_);
    ExpectShowsStraightFrame("after the name entry");
}

TEST(WatchedGame, TheHallsAnswerGivesTheGameOrSaysWhatIsWrong) {
    WatchedGame game;
    std::string error;
    ASSERT_TRUE(ParseWatchedGame(
        R"({"recording": "# orvanta recording\n10 key 57 down\n", "frames": 700, "pass": "cGFzcw==", "scores": "",
            "settings": {"music": "off"}})",
        game, error))
        << error;
    EXPECT_EQ(game.Script.Events.size(), 1u);
    EXPECT_EQ(game.LastFrame, 700);
    EXPECT_EQ(game.Start.Pass, "pass");
    EXPECT_FALSE(game.Start.MusicOn);
    for (const char* bad : {"", "[]", R"({"recording": 3, "pass": "", "scores": ""})",
                            R"({"recording": "10 key x down\n", "pass": "", "scores": ""})",
                            R"({"recording": "", "pass": "not base64!", "scores": ""})"}) {
        WatchedGame refused;
        EXPECT_FALSE(ParseWatchedGame(bad, refused, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

}  // namespace orvanta::test
