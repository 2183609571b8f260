// The game as a desktop program: scaling to any window, the pointer mapped back, focus,
// the gamepad, and a recorded game replayed headless.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "SdlEvents.h"
#include "app/Form1.h"
#include "app/InputRecorder.h"
#include "app/Settings.h"
#include "app/StateFile.h"
#include "game/Game.h"
#include "kit/NdxSystem.h"
#include "kit/NdxWindow.h"
#include "kit/Viewport.h"
#include "kit/sdl/SdlWindow.h"

namespace orvanta {
namespace {

using namespace sdl_events;

TEST(Scaling, FitsThePictureWithBarsAndKeepsItsProportions) {
    const struct {
        int w, h;
        Viewport expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},     {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1600, 1200, {0, 0, 1600, 1200}}, {1000, 1000, {0, 125, 1000, 750}},   // bars above and below
        {400, 300, {0, 0, 400, 300}},     {0, 600, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitPicture(800, 600, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(Scaling, MapsWindowPointsBackToGamePixels) {
    const Viewport v = FitPicture(800, 600, 1920, 1080);  // 1.8 times, from x 240
    const struct {
        double x, y;
        int gameX, gameY;
    } cases[] = {
        {240, 0, 0, 0},         {240 + 1.8 * 300, 1.8 * 100, 300, 100},
        {1679, 1079, 799, 599}, {100, 500, 0, 277},  // on the left bar: the picture's left edge
        {1900, 500, 799, 277},                       // on the right bar
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        OutputToPicture(v, 800, 600, c.x, c.y, x, y);
        EXPECT_EQ(x, c.gameX) << c.x;
        EXPECT_EQ(y, c.gameY) << c.y;
    }
}

// A real window on SDL's dummy video driver, fed with pushed events.
class WindowedGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override { ASSERT_TRUE(window.Create("Orvanta", true)); }

    static void Focus(bool gained) { WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }
    static void Resize(int width, int height) { WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height); }

    NDX_Window window;

private:
};

// What the game reads after the window has dispatched its events and the next poll.
std::array<std::uint8_t, 256> PolledKeys(TForm1& form, Game& game) {
    form.ProcessMessages();
    game.Input.PollInput();
    return game.Input.KeyState;
}

TEST_F(WindowedGame, GamepadGivesTheSameInputAsTheKeyboard) {
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    TForm1 form(game, &window);

    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_SPACE, true);
    const auto keyboard = PolledKeys(form, game);
    Key(SDL_SCANCODE_LEFT, false);
    Key(SDL_SCANCODE_SPACE, false);
    PolledKeys(form, game);

    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(PolledKeys(form, game), keyboard);

    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PadButton(SDL_CONTROLLER_BUTTON_START, true);
    PadButton(SDL_CONTROLLER_BUTTON_BACK, true);
    const auto pad = PolledKeys(form, game);
    EXPECT_FALSE(pad[KeyLeft]);
    EXPECT_FALSE(pad[KeySpace]);
    EXPECT_TRUE(pad[KeyRight]);
    EXPECT_TRUE(pad[KeyEnter]);
    EXPECT_TRUE(pad[KeyPause]) << "Start pauses play";
    EXPECT_TRUE(pad[KeyEsc]);
}

// A key pressed and released between two polls counts as held for one frame: its release
// waits for the poll, so the recording holds the down in that frame and the up in the next,
// which a replay plays back the same. Each pass takes the window's events first, as a run does.
TEST_F(WindowedGame, AKeyTappedBetweenTwoPollsIsHeldForOneFrameAndRecordedSo) {
    enum class Screen { Title, Play, Paused };
    struct Case {
        Screen screen;
        SDL_Scancode key;
        int scanCode;
        // What the tap does, seen two frames on (a pause starts or ends a frame after its press);
        // none where the screen shows nothing of it without a level.
        std::function<bool(const Game&)> done;
        const char* what;
    };
    const std::vector<Case> cases{
        {Screen::Title, SDL_SCANCODE_SPACE, KeySpace, [](const Game& g) { return g.IntroLeaving == 1; },
         "Space breaks the title up"},
        {Screen::Title, SDL_SCANCODE_UP, KeyUp, nullptr, "Up on the title"},
        {Screen::Play, SDL_SCANCODE_P, KeyP, [](const Game& g) { return g.Paused == 1; }, "P pauses play"},
        {Screen::Play, SDL_SCANCODE_SPACE, KeySpace, nullptr, "Space in play"},
        {Screen::Play, SDL_SCANCODE_UP, KeyUp, nullptr, "Up in play"},
        {Screen::Paused, SDL_SCANCODE_P, KeyP, [](const Game& g) { return g.Paused == 0; }, "P ends the pause"},
        {Screen::Paused, SDL_SCANCODE_ESCAPE, KeyEsc, [](const Game& g) { return g.GameActive == 0; },
         "Esc ends paused play"},
        // Last: quitting hides the window the cases share.
        {Screen::Title, SDL_SCANCODE_ESCAPE, KeyEsc, [](const Game& g) { return g.QuitRequested == 1; },
         "Esc quits from the title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.Files.DataFolder = test::BuildDir().string();
        InputRecorder recorder;
        recorder.KeepInMemory();
        FormSetup setup;
        setup.Recorder = &recorder;
        TForm1 form(game, &window, setup);
        form.FormCreate();
        // Whatever the window said before this case (a focus change) is not the player leaving.
        form.ProcessMessages();
        window.TakeLeft();
        game.IntroZoomDone = 1;
        if (c.screen != Screen::Title) {
            game.IntroActive = 0;
            game.GameActive = 1;
            game.Paused = c.screen == Screen::Paused ? 1 : 0;
        }
        auto pass = [&] {
            form.ProcessMessages();
            EXPECT_TRUE(form.LoopPass());
        };
        pass();
        const int tapped = form.Frame() + 1;
        Key(c.key, true);
        Key(c.key, false);
        pass();
        EXPECT_TRUE(game.Input.KeyState[static_cast<std::size_t>(c.scanCode)]) << "the frame after the tap";
        pass();
        EXPECT_FALSE(game.Input.KeyState[static_cast<std::size_t>(c.scanCode)]) << "the frame after that";
        pass();
        if (c.done) {
            EXPECT_TRUE(c.done(game));
        }
        form.FormDestroy();

        std::vector<std::string> lines;
        std::istringstream text(recorder.Text());
        const std::string key = " key " + std::to_string(c.scanCode) + " ";
        for (std::string line; std::getline(text, line);)
            if (line.find(key) != std::string::npos) lines.push_back(line);
        const std::vector<std::string> expected{std::to_string(tapped) + key + "down",
                                                std::to_string(tapped + 1) + key + "up"};
        EXPECT_EQ(lines, expected) << recorder.Text();
    }
}

// The pad's buttons and stick are held through a poll the same way, and a key pressed again
// before its tap was let go stays down.
TEST_F(WindowedGame, PadTapsAndARepeatedTapAreHeldUntilAPollHasSeenThem) {
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    TForm1 form(game, &window);

    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    auto keys = PolledKeys(form, game);
    EXPECT_TRUE(keys[KeySpace]);
    EXPECT_TRUE(keys[KeyUp]);
    EXPECT_TRUE(keys[KeyLeft]);
    keys = PolledKeys(form, game);
    EXPECT_FALSE(keys[KeySpace]);
    EXPECT_FALSE(keys[KeyUp]);
    EXPECT_FALSE(keys[KeyLeft]);

    // Down, up and down again before a poll: held through it and after, until the last release.
    Key(SDL_SCANCODE_RIGHT, true);
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_RIGHT, true);
    EXPECT_TRUE(PolledKeys(form, game)[KeyRight]);
    EXPECT_TRUE(PolledKeys(form, game)[KeyRight]);
    Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_FALSE(PolledKeys(form, game)[KeyRight]) << "a key held over a poll is let go at once";
}

// What the window hands to the game's handlers.
class Handed : public NDX_WindowEvents {
public:
    void OnMouseMove(int, int) override {}
    void OnKeyPress(char c) override { typed += c; }
    void OnCloseRequest() override {}
    std::string typed;
};

// The window's own keys switch between full screen and a window; they never reach the game as
// Enter, neither held nor typed, where Enter would confirm a name.
TEST_F(WindowedGame, AltEnterAndF11SwitchFullScreenAndNeverReachTheGameAsEnter) {
    struct Case {
        const char* Name;
        SDL_Scancode Code;
        Uint16 Modifiers;
        bool ToTheGame;
    };
    const Case cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, true},
        {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, false},
        {"AltGr+Enter", SDL_SCANCODE_RETURN, KMOD_RALT, false},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NDX_Input input;
        Handed handed;
        const bool fullScreen = (SDL_GetWindowFlags(window.Native().Window) & SDL_WINDOW_FULLSCREEN) != 0;
        Key(c.Code, true, c.Modifiers);
        window.ProcessMessages(handed, input);
        input.PollInput();
        EXPECT_EQ(input.DeviceHolds(KeyEnter), c.ToTheGame);
        EXPECT_EQ(handed.typed, c.ToTheGame ? "\r" : "");
        EXPECT_EQ((SDL_GetWindowFlags(window.Native().Window) & SDL_WINDOW_FULLSCREEN) != 0,
                  fullScreen != !c.ToTheGame);
        Key(c.Code, false, c.Modifiers);
        window.ProcessMessages(handed, input);
        input.PollInput();
        EXPECT_FALSE(input.DeviceHolds(KeyEnter));
        for (int code = 0; code < 256; ++code) ASSERT_EQ(input.KeyState[static_cast<std::size_t>(code)], 0) << code;
    }
}

// Backspace, both Enters and Esc type their control character once, on the way down, besides
// being held; other keys type only what text input brings.
TEST_F(WindowedGame, ControlKeysTypeTheirCharacterOnceAsTheyGoDown) {
    struct Case {
        const char* Name;
        SDL_Scancode Code;
        int Held;
        const char* Typed;
    };
    const Case cases[] = {
        {"Backspace", SDL_SCANCODE_BACKSPACE, KeyBackspace, "\b"},
        {"Enter", SDL_SCANCODE_RETURN, KeyEnter, "\r"},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KeyPadEnter, "\r"},
        {"Esc", SDL_SCANCODE_ESCAPE, KeyEsc, "\x1b"},
        {"Space", SDL_SCANCODE_SPACE, KeySpace, ""},
        {"P", SDL_SCANCODE_P, KeyP, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NDX_Input input;
        Handed handed;
        Key(c.Code, true);
        window.ProcessMessages(handed, input);
        EXPECT_TRUE(input.DeviceHolds(c.Held));
        input.PollInput();  // else the release waits for one
        Key(c.Code, false);
        window.ProcessMessages(handed, input);
        EXPECT_FALSE(input.DeviceHolds(c.Held));
        EXPECT_EQ(handed.typed, c.Typed);
    }
}

TEST_F(WindowedGame, OnPointerScreensThePadMovesThePointerAndClicks) {
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    TForm1 form(game, &window);
    game.IntroActive = 0;
    game.MenuActive = 1;
    MouseTo(400, 300);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    form.ProcessMessages();
    game.Input.PollInput();
    EXPECT_GT(game.MouseX, 400.0);
    EXPECT_EQ(game.MouseY, 300.0);
    EXPECT_TRUE(game.Input.LeftButtonPressed);
    EXPECT_FALSE(game.Input.KeyState[KeySpace]);
    EXPECT_FALSE(game.Input.KeyState[KeyRight]);
}

TEST_F(WindowedGame, NoFrameRunsWhileTheWindowIsInTheBackground) {
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    TForm1 form(game, &window);
    form.FormCreate();
    EXPECT_TRUE(form.LoopPass());
    Key(SDL_SCANCODE_SPACE, true);
    Focus(false);
    form.ProcessMessages();
    // Held keys count as released once the keyboard has gone elsewhere.
    EXPECT_FALSE(game.Input.DeviceHolds(KeySpace));
    const int frame = form.Frame();
    const double intro = game.IntroProgress;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(form.LoopPass());
    EXPECT_EQ(form.Frame(), frame);
    EXPECT_EQ(game.IntroProgress, intro);

    Focus(true);
    form.LoopPass();  // takes the focus event
    EXPECT_TRUE(form.LoopPass());
    EXPECT_GT(form.Frame(), frame);
    form.FormDestroy();
}

// Paused with P, play stays paused through a focus loss, and the music waits until it goes on.
TEST_F(WindowedGame, APauseOutlastsAFocusLossAndHoldsTheMusic) {
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    TForm1 form(game, &window);
    form.FormCreate();
    game.Music.WaitUntilCarriedOut();
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    game.IntroActive = 0;
    game.GameActive = 1;
    // A key reaches the game's poll in the pass after the one that dispatched it; the pause
    // starts in the pass after that.
    auto press = [&] {
        Key(SDL_SCANCODE_P, true);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(form.LoopPass());
        Key(SDL_SCANCODE_P, false);
    };
    press();
    EXPECT_EQ(game.Paused, 1);
    game.Music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PausedMusic(), 1);

    Focus(false);
    form.LoopPass();
    EXPECT_FALSE(form.LoopPass());
    Focus(true);
    form.LoopPass();
    ASSERT_TRUE(form.LoopPass());
    EXPECT_EQ(game.Paused, 1) << "regaining the focus does not end the pause";
    game.Music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PausedMusic(), 1);

    press();
    EXPECT_EQ(game.Paused, 0);
    game.Music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    form.FormDestroy();
}

// Leaving the window pauses play when the player comes back, through a press of P that the
// recording holds (down for one frame, up the next); leaving another screen presses nothing.
TEST_F(WindowedGame, LeavingTheWindowDuringPlayPausesItWithARecordedPress) {
    test::DataDir dir;
    const std::string recording = (dir.Path() / "recording.txt").string();
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(recording));
    FormSetup setup;
    setup.Recorder = &recorder;
    TForm1 form(game, &window, setup);
    form.FormCreate();
    auto leaveAndComeBack = [&] {
        Focus(false);
        form.LoopPass();
        EXPECT_FALSE(form.LoopPass());
        Focus(true);
        form.LoopPass();  // takes the focus event
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(form.LoopPass());
    };
    ASSERT_TRUE(form.LoopPass());
    leaveAndComeBack();
    EXPECT_EQ(game.Paused, 0) << "the intro was paused";

    game.IntroActive = 0;
    game.GameActive = 1;
    ASSERT_TRUE(form.LoopPass());
    const int left = form.Frame();
    leaveAndComeBack();
    EXPECT_EQ(game.Paused, 1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(form.LoopPass());
    EXPECT_EQ(game.Paused, 1) << "play stays paused until the player goes on";
    leaveAndComeBack();
    EXPECT_EQ(game.Paused, 1) << "leaving a paused game pressed P again";
    form.FormDestroy();
    recorder.Flush();

    std::ifstream in(recording);
    const std::string script((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> presses;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" key 25 ") != std::string::npos) presses.push_back(line);
    // The pass that takes the focus loss still runs a frame; the next frame is the first back.
    const int back = left + 2;
    const std::vector<std::string> expected{std::to_string(back) + " key 25 down",
                                            std::to_string(back + 1) + " key 25 up"};
    EXPECT_EQ(presses, expected) << script;
}

// The window's size is remembered once a resize has settled, full screen as soon as it is
// switched.
TEST_F(WindowedGame, WindowSizeAndFullScreenAreRemembered) {
    test::DataDir dir;
    const std::string file = (dir.Path() / "orvanta.cfg").string();
    Settings expected;
    expected.FullScreen = false;  // as the window was made
    dir.WriteFile("orvanta.cfg", FormatSettings(expected));
    RememberedSettings settings(file);
    Game game;
    game.Files.DataFolder = test::BuildDir().string();
    FormSetup setup;
    setup.Settings = &settings;
    TForm1 form(game, &window, setup);
    form.FormCreate();
    form.LoopPass();

    Resize(1000, 700);
    form.LoopPass();
    SDL_Delay(700);  // the player has stopped dragging the window's edge
    form.LoopPass();
    expected.WindowWidth = 1000;
    expected.WindowHeight = 700;
    EXPECT_EQ(dir.ReadFile("orvanta.cfg"), FormatSettings(expected));

    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_F11, false);
    form.LoopPass();
    EXPECT_TRUE(window.IsFullScreen());
    expected.FullScreen = true;
    EXPECT_EQ(dir.ReadFile("orvanta.cfg"), FormatSettings(expected));
    form.FormDestroy();
}

// A window never grows past the usable part of its screen, as made from the settings, as
// resized by the player, or back from full screen: 4096 x 4096 cost 258 MB and frames ten
// times slower, for pixels nobody saw.
TEST_F(WindowedGame, AWindowLargerThanItsScreenIsFittedToIt) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_LT(usable.w, 16384);
    ASSERT_LT(usable.h, 16384);
    NDX_Window big;
    ASSERT_TRUE(big.Create("Orvanta", true, 16384, 16384));
    const auto expectFitted = [&](const char* when) {
        int w = 0, h = 0;
        SDL_GetWindowSize(big.Native().Window, &w, &h);
        EXPECT_EQ(w, usable.w) << when;
        EXPECT_EQ(h, usable.h) << when;
    };
    expectFitted("made");

    NDX_Input input;
    Handed handed;
    Resize(16384, 16384);
    big.ProcessMessages(handed, input);
    expectFitted("resized");
    // The size remembered is the fitted one.
    int settledW = 0, settledH = 0;
    for (int tries = 0; tries < 100 && !big.TakeSettledSize(settledW, settledH); ++tries) SDL_Delay(50);
    EXPECT_EQ(settledW, usable.w);
    EXPECT_EQ(settledH, usable.h);

    big.ToggleFullScreen();
    big.ToggleFullScreen();
    expectFitted("back from full screen");
}

std::vector<nlohmann::json> ParseLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(WindowedGame, ARecordedGameReplaysHeadlessFrameForFrame) {
    test::DataDir dir;
    const std::string recording = (dir.Path() / "recording.txt").string();
    std::ostringstream played;
    {
        Game game;
        game.Files.DataFolder = dir.Path().string();
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(recording));
        FormSetup setup;
        setup.Clock = [] { return std::int64_t{1765432100}; };
        setup.Recorder = &recorder;
        TForm1 form(game, &window, setup);
        form.FormCreate();
        WriteStateLine(played, game, 0, false);
        ClearFrameLogs(game);
        // Between frames, as a player would: the title stands after 101 frames, Space breaks
        // it up, the menu follows; then the pointer, a click on the high scores and typing.
        for (int frame = 1; frame <= 260; ++frame) {
            if (frame == 110) Key(SDL_SCANCODE_SPACE, true);
            if (frame == 112) Key(SDL_SCANCODE_SPACE, false);
            if (frame == 200) MouseTo(300, 160);
            if (frame == 210) MouseButton(true), MouseButton(false);
            if (frame == 230) Type("ab"), Key(SDL_SCANCODE_BACKSPACE, true);
            if (frame == 231) Key(SDL_SCANCODE_BACKSPACE, false);
            if (frame == 240) Key(SDL_SCANCODE_ESCAPE, true);
            if (frame == 241) Key(SDL_SCANCODE_ESCAPE, false);
            form.ProcessMessages();
            ASSERT_TRUE(form.LoopPass());
            WriteStateLine(played, game, form.Frame(), false);
            ClearFrameLogs(game);
        }
        form.FormDestroy();
    }
    const auto windowed = ParseLines(played.str());
    std::ifstream in(recording);
    const std::string script((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(script.find("0 clock 1765432100"), std::string::npos) << script;
    EXPECT_NE(script.find("mouse 300 160"), std::string::npos) << script;

    const auto replay = test::RunGame(dir, script, {"--frames", "260"});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Stderr;
    ASSERT_EQ(replay.Frames.size(), windowed.size());
    for (std::size_t k = 0; k < windowed.size(); ++k) ASSERT_EQ(replay[k], windowed[k]) << "frame " << k;
    EXPECT_EQ(windowed[260]["MouseX"], 300.0);
}

}  // namespace
}  // namespace orvanta
