// The player's own keys in a real window on SDL's dummy video driver, fed with pushed events:
// the key table's names are SDL's, a bound key moves the dragon while the recording holds the
// game's own key, and what each key holds and types once keys are bound.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "SdlEvents.h"
#include "app/Form1.h"
#include "app/InputRecorder.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "kit/InputScript.h"
#include "kit/KeyCodes.h"
#include "kit/NdxInput.h"
#include "kit/NdxWindow.h"
#include "kit/StringList.h"

namespace orvanta {
namespace {

using namespace sdl_events;

TEST(KeyTableNames, AreTheNamesSdlGivesEachKey) {
    for (const KeyName& key : KeyNames) {
        const auto code = static_cast<SDL_Scancode>(key.UsbUsage);
        EXPECT_EQ(std::string(SDL_GetScancodeName(code)), key.Name) << "scan code " << key.ScanCode;
        EXPECT_EQ(SDL_GetScancodeFromName(std::string(key.Name).c_str()), code) << key.Name;
        EXPECT_EQ(ScanCodeOfName(key.Name), key.ScanCode) << key.Name;
    }
}

class BoundKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override { ASSERT_TRUE(window.Create("Orvanta", true)); }

    // The settings' keys on the window, as a run's start binds them.
    void Bind(const std::string& lines) {
        std::vector<std::string> problems;
        BindKeys(ParseSettings(SplitLines(lines), problems), window.Bindings());
        ASSERT_TRUE(problems.empty()) << problems.front();
    }

    NDX_Window window;
};

// key_left = A: A walks the dragon left and the recording holds the game's Left (203), never
// A's own number; the Left arrow does nothing at all, in the game or in the recording.
TEST_F(BoundKeys, ABoundKeyMovesTheDragonAndTheRecordingHoldsTheGamesOwnKey) {
    test::DataDir dir;
    dir.WriteFile("orvanta.cfg", "key_left = A\n");
    RememberedSettings settings((dir.Path() / "orvanta.cfg").string());
    Game game;
    game.Files.DataFolder = dir.Path().string();
    InputRecorder recorder;
    recorder.KeepInMemory();
    // The script starts a game and ends; the window's keys count from then on.
    const int playing = test::FramesToMenu + 60;
    const std::string start = test::SkipIntro().Click(test::FramesToMenu + 2, 300, 100).Text();
    ScriptPlayer script(ParseInputScript(start).Script);
    FormSetup setup;
    setup.Recorder = &recorder;
    setup.Script = &script;
    setup.Settings = &settings;
    TForm1 form(game, &window, setup);
    form.FormCreate();
    auto runTo = [&](int frame) {
        while (form.Frame() < frame) {
            form.ProcessMessages();
            ASSERT_TRUE(form.LoopPass());
        }
    };
    runTo(playing);
    ASSERT_EQ(game.GameActive, 1) << "no game started";
    ASSERT_TRUE(script.Finished());

    // Away from the wall first, with the Right arrow, which key_right still has.
    const double atWall = game.Dragon.X;
    Key(SDL_SCANCODE_RIGHT, true);
    runTo(playing + 30);
    Key(SDL_SCANCODE_RIGHT, false);
    runTo(playing + 32);
    const double standing = game.Dragon.X;
    ASSERT_GT(standing, atWall + 40) << "Right walks right";

    const int pressedA = form.Frame() + 1;
    Key(SDL_SCANCODE_A, true);
    runTo(playing + 42);
    EXPECT_TRUE(game.KeyHeld(KeyLeft));
    Key(SDL_SCANCODE_A, false);
    runTo(playing + 44);
    const double walked = game.Dragon.X;
    EXPECT_LT(walked, standing - 10) << "A walks left";

    Key(SDL_SCANCODE_LEFT, true);
    runTo(playing + 54);
    EXPECT_FALSE(game.KeyHeld(KeyLeft));
    Key(SDL_SCANCODE_LEFT, false);
    runTo(playing + 56);
    EXPECT_EQ(game.Dragon.X, walked) << "the Left arrow is bound to nothing";
    form.FormDestroy();

    // Beside the script's Space on the title: Right's walk, A's press as the game's Left, held
    // until its release, and nothing of the Left arrow's.
    std::vector<std::string> keyLines;
    std::istringstream text(recorder.Text());
    for (std::string line; std::getline(text, line);)
        if (line.find(" key ") != std::string::npos && line.find(" key 57 ") == std::string::npos)
            keyLines.push_back(line);
    const std::vector<std::string> expected{
        std::to_string(playing + 1) + " key 205 down",
        std::to_string(playing + 31) + " key 205 up",
        std::to_string(pressedA) + " key 203 down",
        std::to_string(playing + 43) + " key 203 up",
    };
    EXPECT_EQ(keyLines, expected) << recorder.Text();
}

// What the game holds and what is typed, key by key, once keys are bound; with nothing bound
// every key is its own, as it always was.
TEST_F(BoundKeys, EachKeyHoldsAndTypesWhatItsBindingSays) {
    struct Step {
        SDL_Scancode Code;
        bool Down;
    };
    const struct {
        const char* What;
        const char* Settings;
        std::vector<Step> Steps;
        std::vector<int> Held;
        const char* Typed;
    } cases[] = {
        {"nothing bound: A is A, Return is Enter",
         "",
         {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_RETURN, true}},
         {KeyEnter, 30},
         "\r"},
        {"two keys on Left: letting go of one keeps it held",
         "key_left = A, Left",
         {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_A, false}},
         {KeyLeft},
         ""},
        {"Enter on Right Ctrl types Enter's character; Return is no key and types nothing",
         "key_enter = Right Ctrl",
         {{SDL_SCANCODE_RCTRL, true}, {SDL_SCANCODE_RETURN, true}},
         {KeyEnter},
         "\r"},
        {"Esc on End; Backspace, in no list, still types",
         "key_back = End",
         {{SDL_SCANCODE_END, true}, {SDL_SCANCODE_BACKSPACE, true}, {SDL_SCANCODE_ESCAPE, true}},
         {KeyEsc},
         "\x1b\b"},
        {"pause on F1 presses Pause; P stays P",
         "key_pause = F1, P",
         {{SDL_SCANCODE_F1, true}, {SDL_SCANCODE_P, true}},
         {KeyP, KeyPause},
         ""},
        {"a key in no list: the keypad's Enter once anything is bound",
         "key_jump = W",
         {{SDL_SCANCODE_W, true}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_KP_ENTER, true}},
         {KeyEnter, KeyUp},
         "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Bind(c.Settings);
        NDX_Input input;
        struct Typed : NDX_WindowEvents {
            void OnMouseMove(int, int) override {}
            void OnKeyPress(char ch) override { text += ch; }
            void OnCloseRequest() override {}
            std::string text;
        } typed;
        for (const Step& s : c.Steps) Key(s.Code, s.Down);
        window.ProcessMessages(typed, input);
        input.PollInput();
        std::vector<int> held;
        for (int code = 1; code < 256; ++code)
            if (input.KeyState[static_cast<std::size_t>(code)]) held.push_back(code);
        EXPECT_EQ(held, c.Held);
        EXPECT_EQ(typed.text, c.Typed);
        // Whatever is held, leaving the window lets go of all of it, counted or not.
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        window.ProcessMessages(typed, input);
        input.PollInput();
        for (int code = 1; code < 256; ++code) ASSERT_FALSE(input.DeviceHolds(code)) << code;
        for (const Step& s : c.Steps) Key(s.Code, true);
        for (const Step& s : c.Steps) Key(s.Code, false);
        window.ProcessMessages(typed, input);
        input.PollInput();
        window.ProcessMessages(typed, input);
        for (int code = 1; code < 256; ++code)
            ASSERT_FALSE(input.DeviceHolds(code)) << "after the keys' release " << code;
    }
}

// The name is typed with text, which no binding touches: A walking left still types "a".
TEST_F(BoundKeys, ABoundLetterStillTypesItsLetter) {
    Bind("key_left = A");
    NDX_Input input;
    struct Typed : NDX_WindowEvents {
        void OnMouseMove(int, int) override {}
        void OnKeyPress(char ch) override { text += ch; }
        void OnCloseRequest() override {}
        std::string text;
    } typed;
    Key(SDL_SCANCODE_A, true);
    Type("a");
    window.ProcessMessages(typed, input);
    input.PollInput();
    EXPECT_EQ(typed.text, "a");
    EXPECT_TRUE(input.KeyState[KeyLeft]);
    EXPECT_FALSE(input.KeyState[30]);
    Key(SDL_SCANCODE_A, false);
    window.ProcessMessages(typed, input);
}

}  // namespace
}  // namespace orvanta
