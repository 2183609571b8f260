// The keyboard on every screen, in a window on SDL's dummy video driver: Up and Down put the
// pointer on the menu's and the load-level screen's items, Enter and Space click there and reach
// the game only once let go, Enter is Space on the options, and typed letters wait in the window
// until the name entry takes them, with Enter and Esc behind them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataFileBytes.h"
#include "Harness.h"
#include "SdlEvents.h"
#include "app/Form1.h"
#include "app/InputRecorder.h"
#include "game/Game.h"
#include "kit/NdxWindow.h"
#include "screens/HighScores.h"
#include "screens/LoadLevel.h"
#include "screens/Screens.h"

namespace orvanta {
namespace {

using namespace sdl_events;

// A table whose last place a game that scored nothing takes.
const std::vector<std::string> LowTable{"ORVANTA|50000", "EMBER|40000", "BUBBLES|30000", "MOSS|20000", "PEBBLE|10000",
                                        "NOVA|5000",     "FERN|500",    "ASH|50",        "DUST|5",     "NOBODY|-1"};

// One game in a window of its own fed with pushed events, recorded; each pass runs a frame and
// then takes the events pushed before it, as the program's loop does.
class KeyboardRun {
public:
    KeyboardRun() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!window.Create("Orvanta", true)) ADD_FAILURE() << "no window: " << SDL_GetError();
        dir.WriteFile("data/scores.sco", test::ScoreFileBytes(LowTable));
        game.Files.DataFolder = dir.Path().string();
        recorder.KeepInMemory();
        FormSetup setup;
        setup.Clock = [] { return std::int64_t{1765432100}; };
        setup.Recorder = &recorder;
        form = std::make_unique<TForm1>(game, &window, setup);
        form->FormCreate();
    }
    KeyboardRun(const KeyboardRun&) = delete;
    KeyboardRun& operator=(const KeyboardRun&) = delete;
    ~KeyboardRun() { form->FormDestroy(); }

    void Passes(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(form->LoopPass());
    }
    // Passes until the condition holds, at most `frames` of them.
    void PassUntil(const std::function<bool()>& condition, int frames, const std::string& what) {
        for (int i = 0; i < frames && !condition(); ++i) ASSERT_TRUE(form->LoopPass());
        ASSERT_TRUE(condition()) << "after " << frames << " frames, never: " << what;
    }
    // The screen shown, its lock clear and the window told of it.
    void OnScreen(std::uint8_t Game::*screen) {
        game.IntroActive = 0;
        game.*screen = 1;
        game.InputLock = 0;
        Passes(1);
    }
    void OnNameEntry() {
        game.Score = 0;
        OnScreen(&Game::ScoresActive);
        ASSERT_TRUE(game.NameEntryActive && game.ScorePlaced) << "no place in the table";
    }
    // The recording's lines that hold this text.
    std::vector<std::string> Recorded(const std::string& part) const {
        std::vector<std::string> lines;
        std::istringstream in(recorder.Text());
        for (std::string line; std::getline(in, line);)
            if (line.find(part) != std::string::npos) lines.push_back(line);
        return lines;
    }

    NDX_Window window;
    test::DataDir dir;
    Game game;
    InputRecorder recorder;
    std::unique_ptr<TForm1> form;
};

int FrameOf(const std::string& line) { return std::stoi(line); }

// Taps sent one pass apart; each may be preceded by a pointer move.
struct Step {
    SDL_Scancode Key;
    int MouseX = -1, MouseY = -1;
};
constexpr auto Down = SDL_SCANCODE_DOWN, Up = SDL_SCANCODE_UP, Enter = SDL_SCANCODE_RETURN, Space = SDL_SCANCODE_SPACE,
               PadEnter = SDL_SCANCODE_KP_ENTER;

TEST(Keyboard, UpAndDownPutThePointerOnTheNextItemAndEnterOrSpaceClicksThere) {
    struct Case {
        const char* What;
        std::uint8_t Game::*Screen;
        std::vector<Step> Steps;
        std::function<bool(const Game&)> Done;
    };
    const auto hovered = [](int item) { return [item](const Game& g) { return g.HoveredItem == item; }; };
    const auto pointerAt = [](int x, int y) {
        return [x, y](const Game& g) { return g.MouseX == x && g.MouseY == y; };
    };
    const std::vector<Case> cases{
        {"the first Down: NEW GAME", &Game::MenuActive, {{Down}}, hovered(0)},
        {"Down three times: LOAD LEVEL", &Game::MenuActive, {{Down}, {Down}, {Down}}, hovered(2)},
        {"the first Up: QUIT", &Game::MenuActive, {{Up}}, hovered(6)},
        {"Up from NEW GAME comes round to QUIT", &Game::MenuActive, {{Down}, {Up}}, hovered(6)},
        {"Down past QUIT comes round to NEW GAME", &Game::MenuActive, {{Up}, {Down}}, hovered(0)},
        {"Down from where the mouse left the pointer", &Game::MenuActive, {{Down, 300, 300}}, hovered(4)},
        {"Up from where the mouse left the pointer", &Game::MenuActive, {{Up, 300, 300}}, hovered(2)},
        {"Enter on NEW GAME", &Game::MenuActive, {{Down}, {Enter}}, [](const Game& g) { return g.GameActive == 1; }},
        {"Space on HIGH SCORES",
         &Game::MenuActive,
         {{Down}, {Down}, {Space}},
         [](const Game& g) { return g.ScoresActive == 1; }},
        {"keypad Enter on OPTIONS",
         &Game::MenuActive,
         {{Up}, {Up}, {Up}, {Up}, {PadEnter}},
         [](const Game& g) { return g.OptionsActive == 1; }},
        {"the first Down: LEVEL 1", &Game::LoadLevelActive, {{Down}}, hovered(1)},
        {"Down ten times: LEVEL 10", &Game::LoadLevelActive, std::vector<Step>(10, {Down}), hovered(10)},
        {"Down past LEVEL 10: the arrow below", &Game::LoadLevelActive, std::vector<Step>(11, {Down}),
         pointerAt(655, 485)},
        {"the first Up: the arrow above", &Game::LoadLevelActive, {{Up}}, pointerAt(655, 115)},
        {"Enter on LEVEL 1 loads it",
         &Game::LoadLevelActive,
         {{Down}, {Enter}},
         [](const Game& g) { return g.LoadedShown == 1 && g.Level == 1; }},
        // The screen scrolls while the button is held: a tap must hold it for a frame.
        {"a tap of Enter on the arrow below scrolls",
         &Game::LoadLevelActive,
         {{Up}, {Up}, {Enter}},
         [](const Game& g) { return g.FirstShownLevel == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        KeyboardRun r;
        r.OnScreen(c.Screen);
        for (const Step& step : c.Steps) {
            if (step.MouseX >= 0) MouseTo(step.MouseX, step.MouseY), r.Passes(1);
            Tap(step.Key);
            r.Passes(1);
        }
        r.Passes(2);  // the last key reaches the game in the frame after it was taken
        const Game& g = r.game;
        EXPECT_TRUE(c.Done(g)) << "hovered " << g.HoveredItem << ", pointer at " << g.MouseX << "," << g.MouseY
                               << ", first shown " << g.FirstShownLevel;
    }
}

// Space that starts a game is a click, never also a breath in play: the game sees no Space
// until the key has gone up and down again. The recording holds the pointer's move and the
// click, and none of the keys that made them.
TEST(Keyboard, AKeyThatClicksReachesTheGameOnlyAfterItIsLetGo) {
    KeyboardRun r;
    r.OnScreen(&Game::MenuActive);
    Tap(Down);
    r.Passes(1);
    Key(Space, true);
    r.PassUntil([&] { return r.game.GameActive == 1; }, 5, "Space started play");
    r.Passes(5);
    EXPECT_FALSE(r.game.Input.KeyState[KeySpace]) << "the Space that clicked was held in play";
    Key(Space, false);
    r.Passes(2);
    Key(Space, true);
    r.Passes(2);
    EXPECT_TRUE(r.game.Input.KeyState[KeySpace]) << "Space pressed again in play";
    Key(Space, false);
    r.Passes(2);

    EXPECT_EQ(r.Recorded(" key 208 ").size(), 0u) << r.recorder.Text();
    EXPECT_EQ(r.Recorded(" button ").size(), 2u) << r.recorder.Text();
    const auto spaces = r.Recorded(" key 57 ");
    ASSERT_EQ(spaces.size(), 2u) << r.recorder.Text();
    EXPECT_GT(FrameOf(spaces[0]), FrameOf(r.Recorded(" button up")[0])) << r.recorder.Text();
    EXPECT_EQ(r.Recorded(" mouse 400 105").size(), 1u) << r.recorder.Text();
}

TEST(Keyboard, OnTheOptionsEnterSwitchesTheMusicAsSpaceAndIsRecordedSo) {
    KeyboardRun r;
    r.OnScreen(&Game::OptionsActive);
    const std::uint8_t music = r.game.MusicOn;
    Key(Enter, true);
    r.Passes(2);
    EXPECT_NE(r.game.MusicOn, music);
    // Esc while Enter is held: Enter still lets go of the Space it pressed.
    Tap(SDL_SCANCODE_ESCAPE);
    r.PassUntil([&] { return r.game.MenuActive == 1; }, 5, "Esc left the options");
    Key(Enter, false);
    r.Passes(2);
    EXPECT_FALSE(r.game.Input.DeviceHolds(KeySpace));
    EXPECT_EQ(r.Recorded(" key 28 ").size(), 0u) << r.recorder.Text();
    EXPECT_EQ(r.Recorded(" key 57 ").size(), 2u) << r.recorder.Text();
}

// Letters faster than the name entry's lock: each waits in the window and is given, and
// recorded, once the entry takes one; keys that type a control character wait behind them.
TEST(Keyboard, TypedLettersWaitForTheNameEntryAndEnterAndEscWaitBehindThem) {
    struct Case {
        const char* What;
        std::function<void(KeyboardRun&)> Typing;
        std::string Name;
        bool EntryOpen, OnMenu;
    };
    const std::vector<Case> cases{
        {"a word in one burst, Enter behind it",
         [](KeyboardRun&) {
             Type("marigold");
             Tap(Enter);
         },
         "MARIGOLD", false, false},
        {"a letter in every frame",
         [](KeyboardRun& t) {
             for (const char* letter : {"m", "a", "r", "i", "g", "o", "l", "d"}) Type(letter), t.Passes(1);
             Tap(Enter);
         },
         "MARIGOLD", false, false},
        {"Backspace behind letters takes the last of them",
         [](KeyboardRun&) {
             Type("ab");
             Tap(SDL_SCANCODE_BACKSPACE);
             Type("c");
         },
         "AC", true, false},
        {"Esc behind letters leaves once they are in", [](KeyboardRun&) { Type("ab"), Tap(SDL_SCANCODE_ESCAPE); }, "AB",
         true, true},
        {"past ten letters, the rest are lost", [](KeyboardRun&) { Type("abcdefghijkl"), Tap(Enter); }, "ABCDEFGHIJ",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        KeyboardRun r;
        r.OnNameEntry();
        c.Typing(r);
        r.Passes(300);
        const Game& g = r.game;
        EXPECT_EQ(g.PlayerName, c.Name);
        EXPECT_EQ(g.NameEntryActive != 0, c.EntryOpen);
        EXPECT_EQ(g.MenuActive != 0, c.OnMenu);
        if (!c.EntryOpen && !c.OnMenu) {
            EXPECT_EQ(g.ScoreTable.at(9), c.Name + "|0");
        }

        // One letter a lock: each given at least 11 frames after the one before.
        std::vector<int> letterFrames;
        std::istringstream lines(r.recorder.Text());
        for (std::string line; std::getline(lines, line);) {
            int frame = 0, code = 0;
            if (std::sscanf(line.c_str(), "%d char %d", &frame, &code) == 2 && code >= 'a' && code <= 'z')
                letterFrames.push_back(frame);
        }
        for (std::size_t i = 1; i < letterFrames.size() && i < NameMaxLength; ++i)
            EXPECT_GE(letterFrames[i] - letterFrames[i - 1], 11) << r.recorder.Text();
    }
}

// The points the keys put the pointer on are those the screens' own hit tests take.
TEST(Keyboard, EveryItemPointLiesInsideItsItem) {
    KeyboardRun r;
    Game& g = r.game;
    const auto menu = MenuItemPoints();
    ASSERT_EQ(menu.size(), 7u);
    for (std::size_t k = 0; k < menu.size(); ++k) {
        g.MouseX = menu[k].X;
        g.MouseY = menu[k].Y;
        MenuFrame(g);
        EXPECT_EQ(g.HoveredItem, static_cast<int>(k)) << "menu item " << k;
    }
    const auto list = LoadLevelItemPoints();
    ASSERT_EQ(list.size(), 12u);
    g.FirstShownLevel = 5;
    for (std::size_t k = 0; k < 10; ++k) {
        g.MouseX = list[k].X;
        g.MouseY = list[k].Y;
        LoadLevelFrame(g);
        EXPECT_EQ(g.HoveredItem, static_cast<int>(k) + 5) << "entry " << k;
    }
    // The arrows scroll while the button is held and the lock is clear.
    for (const auto& [point, shown] : {std::pair{list[10], 6}, std::pair{list[11], 5}}) {
        g.MouseX = point.X;
        g.MouseY = point.Y;
        g.Input.SetButton(true);
        g.Input.PollInput();
        g.InputLock = 0;
        LoadLevelFrame(g);
        g.Input.SetButton(false);
        EXPECT_EQ(g.FirstShownLevel, shown) << "arrow at " << point.X << "," << point.Y;
    }
}

// A player with only a keyboard, from the title to a name in the table, typing as fast as keys
// go: the recording holds what the game took, and played again headless it ends the same.
TEST(Keyboard, FromTheTitleToANameWithKeysAloneAndTheRecordingPlaysTheSame) {
    KeyboardRun r;
    Game& g = r.game;
    r.PassUntil([&] { return g.IntroZoomDone == 1; }, 400, "the title stood");
    Tap(Space);
    r.PassUntil([&] { return g.MenuActive == 1 && !g.InputLock; }, 200, "the menu took keys");
    Tap(Down);
    Tap(Enter);
    r.PassUntil([&] { return g.GameActive == 1; }, 10, "Enter started a game");
    r.Passes(20);
    Tap(SDL_SCANCODE_ESCAPE);
    r.PassUntil([&] { return g.NameEntryActive == 1 && g.ScorePlaced == 1; }, 20, "Esc ended the game at the table");
    Type("marigold");
    Tap(Enter);
    r.PassUntil([&] { return g.NameEntryActive == 0; }, 200, "Enter after the letters closed the entry");
    EXPECT_EQ(g.ScoreTable.at(9), "MARIGOLD|0");
    r.Passes(2);
    const int frames = r.form->Frame();
    r.form->FormDestroy();
    r.recorder.Flush();

    test::DataDir replayDir;
    replayDir.WriteFile("data/scores.sco", test::ScoreFileBytes(LowTable));
    const auto replay = test::RunGame(replayDir, r.recorder.Text(), {"--frames", std::to_string(frames)});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Stderr;
    EXPECT_EQ(replay[frames]["ScoreTable"][9], "MARIGOLD|0") << r.recorder.Text();
    EXPECT_EQ(replay[frames]["PlayerName"], "MARIGOLD");
}

}  // namespace
}  // namespace orvanta
