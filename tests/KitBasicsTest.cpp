// The small pieces under everything: data-file lines, the colour key, the random generator,
// the object lists, input scripts, the two input devices, the key table and the options the
// command line takes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "game/Assets.h"
#include "game/ObjectList.h"
#include "game/Random.h"
#include "kit/FileLimits.h"
#include "kit/InputScript.h"
#include "kit/KeyCodes.h"
#include "kit/NdxInput.h"
#include "kit/StringList.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

TEST(DataFileLines, SplitAtEveryKindOfLineEndAndStopAtNul) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"one\r\n", {"one"}},  // a final line end adds no empty line
        {"one\n\ntwo", {"one", "", "two"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\rb", {"a", "", "b"}},  // CR CR is two line ends
        {std::string("ab\0cd\nef", 8), {"ab"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << "text: " << c.text;
    // Our own formats keep reading past a NUL, which stays in its line for the reader to report.
    EXPECT_EQ(SplitEveryLine(std::string("ab\0cd\nef", 8)), (Lines{std::string("ab\0cd", 5), "ef"}));
}

TEST(DataFileLines, SaveWritesCrLfLinesAndLoadReadsOnlyPlainFiles) {
    const fs::path dir = fs::temp_directory_path() / ("orvanta-lines-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "list.txt").string();
    ASSERT_TRUE(SaveLines(file, {"first", "second"}));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first\r\nsecond\r\n");
    EXPECT_EQ(LoadLines(file, 1024), (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    EXPECT_FALSE(LoadLines((dir / "missing.txt").string(), 1024).has_value());
    EXPECT_FALSE(LoadLines(dir.string(), 1024).has_value());  // a folder is not a file
    fs::remove_all(dir);
}

TEST(GreyKey, IsMidGreyInTheDisplaysPixelFormat) {
    EXPECT_EQ(ComputeGreyKey(0xF800, 0x07E0, 0x001F), 0x8410);  // 5-6-5
    EXPECT_EQ(ComputeGreyKey(0x7C00, 0x03E0, 0x001F), 0x4210);  // 5-5-5
}

TEST(RandomGenerator, FollowsTheRuntimesSequence) {
    Random r;
    r.Seed(1);
    for (int expected : {130, 10982, 1090, 11656, 7117}) EXPECT_EQ(r.Next(), expected);
    EXPECT_EQ(r.State(), 2613937339u);

    r.Seed(1765000000);  // a calendar time: same seconds, same game
    for (int expected : {31306, 2777, 16920}) EXPECT_EQ(r.Next(), expected);
}

TEST(ObjectListPass, VisitsEveryObjectOnceWhileObjectsAreRemoved) {
    ObjectList<int> list;
    for (int i = 0; i < 5; ++i) list.Append(i);
    std::vector<int> visited;
    list.ForEachOnce([&](int& value) {
        visited.push_back(value);
        if (value == 1) {
            list.Remove(&value);    // itself
            list.Remove(&list[1]);  // the one after it (value 2), not yet visited
        }
        if (value == 3) list.Remove(&value), list.Remove(&value);  // twice is harmless
        if (value == 4) list.Append(99);                           // appended now: next pass
    });
    // A removed object is still visited (and drawn) in the pass that removes it.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 4);
    EXPECT_EQ(list[2], 99);

    // Emptied during a pass (a level restart): the pass finishes on live objects.
    visited.clear();
    list.ForEachOnce([&](int& value) {
        visited.push_back(value);
        list.Clear();
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 4, 99}));
    EXPECT_TRUE(list.Empty());

    // A pass inside a pass (of the same list, with an object added between) leaves the outer
    // pass's objects as they were.
    for (int i = 0; i < 3; ++i) list.Append(i);
    visited.clear();
    list.ForEachOnce([&](int& value) {
        visited.push_back(value);
        if (value != 0) return;
        list.Append(7);
        list.ForEachOnce([&](int& inner) { visited.push_back(100 + inner); });
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 100, 101, 102, 107, 1, 2}));
}

// Keyboard and pad feed the same keys: a key is held while either holds it, the game hears
// only real changes, and an unplugged pad lets go of its keys and nothing else.
TEST(TwoInputDevices, HoldKeysTogetherAndThePadLetsGoOfOnlyItsOwn) {
    using Source = NDX_Input::Source;
    constexpr int Left = 203, Space = 57;
    NDX_Input input;
    std::vector<std::pair<int, bool>> changes;
    input.OnKeyChange = [&](int code, bool down) { changes.emplace_back(code, down); };

    input.SetKey(Left, true, Source::Keyboard);
    input.SetKey(Left, true, Source::Pad);
    input.SetKey(Space, true, Source::Pad);
    input.SetButton(true, Source::Pad);
    input.SetKey(Left, false, Source::Keyboard);
    EXPECT_TRUE(input.DeviceHolds(Left)) << "the pad still holds it";
    input.SetKey(Left, true, Source::Keyboard);

    input.ReleaseSource(Source::Pad);
    input.PollInput();
    EXPECT_TRUE(input.DeviceHolds(Left));
    EXPECT_EQ(input.KeyState[Left], 0x80);
    EXPECT_FALSE(input.DeviceHolds(Space));
    EXPECT_FALSE(input.ButtonHeld());
    EXPECT_TRUE(input.LeftButtonPressed) << "the press before the unplugging still counts once";
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{Left, true}, {Space, true}, {Space, false}}));

    input.ReleaseAll();
    EXPECT_FALSE(input.DeviceHolds(Left));
}

// Both back ends look their keys up in one table: a name given twice would hide a key, and a
// wrong number would press another. The USB usages and browser names are the standards' own.
TEST(KeyTable, NamesEveryKeyOnceAndFindsTheGamesKeysByEitherName) {
    std::set<int> codes, usages;
    std::set<std::string_view> browserCodes;
    for (const KeyName& key : KeyNames) {
        SCOPED_TRACE(std::string(key.BrowserCode));
        EXPECT_TRUE(key.ScanCode > 0 && key.ScanCode < 256) << key.ScanCode;
        EXPECT_TRUE(codes.insert(key.ScanCode).second) << "scan code " << key.ScanCode << " twice";
        EXPECT_TRUE(usages.insert(key.UsbUsage).second) << "USB usage " << key.UsbUsage << " twice";
        EXPECT_TRUE(browserCodes.insert(key.BrowserCode).second) << "browser code twice";
    }
    struct Case {
        int ScanCode, UsbUsage;
        const char* BrowserCode;
    };
    const Case cases[] = {
        {KeyEsc, 41, "Escape"},
        {KeyBackspace, 42, "Backspace"},
        {KeyP, 19, "KeyP"},
        {KeyEnter, 40, "Enter"},
        {KeySpace, 44, "Space"},
        {KeyPadEnter, 88, "NumpadEnter"},
        {KeyPause, 72, "Pause"},
        {KeyUp, 82, "ArrowUp"},
        {KeyLeft, 80, "ArrowLeft"},
        {KeyRight, 79, "ArrowRight"},
        {30, 4, "KeyA"},
        {44, 29, "KeyZ"},
        {11, 39, "Digit0"},
        {88, 69, "F12"},
        {211, 76, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BrowserCode);
        EXPECT_EQ(ScanCodeOfUsbUsage(c.UsbUsage), c.ScanCode);
        EXPECT_EQ(ScanCodeOfBrowserCode(c.BrowserCode), c.ScanCode);
    }
    EXPECT_EQ(ScanCodeOfUsbUsage(0), 0);
    EXPECT_EQ(ScanCodeOfUsbUsage(83), 0) << "Num Lock has no number";
    EXPECT_EQ(ScanCodeOfBrowserCode("NumLock"), 0);
    EXPECT_EQ(ScanCodeOfBrowserCode(""), 0);
}

TEST(InputScriptReader, ReadsEveryEventKindInFrameOrder) {
    const auto r = ParseInputScript(
        "# a comment\n"
        "5 key 57 down   # Space\n"
        "\n"
        "2 mouse 300 100\n"
        "5 button down\n"
        "7 char 8\n"
        "0 clock 1765000000\n"
        "6 key 57 up");
    ASSERT_EQ(r.Error, "");
    const auto& e = r.Script.Events;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].Type, ScriptEvent::Kind::Clock);
    EXPECT_EQ(e[0].Seconds, 1765000000);
    EXPECT_EQ(e[1].Type, ScriptEvent::Kind::Mouse);
    EXPECT_EQ(e[1].A, 300);
    EXPECT_EQ(e[2].Type, ScriptEvent::Kind::Key);  // same frame: file order
    EXPECT_TRUE(e[2].Down);
    EXPECT_EQ(e[3].Type, ScriptEvent::Kind::Button);
    EXPECT_EQ(e[4].Frame, 6);
    EXPECT_EQ(e[5].A, 8);
    for (const auto& event : e) EXPECT_EQ(ParseInputScript(FormatScriptEvent(event)).Script.Events.size(), 1u);
}

TEST(InputScriptReader, NamesTheLineOfAMalformedEvent) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 key 57 down\nx key 57 down", "line 2:"},
        {"0 key 57 down", "line 1:"},  // frames count from 1
        {"3 key 256 down", "line 1:"},
        {"3 key 57 pressed", "line 1:"},
        {"3 mouse 10", "line 1:"},
        {"\n\n3 jump", "line 3:"},
        {"3 char 300", "line 1:"},
        {"3 clock -5", "line 1:"},
        {"3 button down extra", "line 1:"},
    };
    for (const auto& c : cases) {
        const auto r = ParseInputScript(c.text);
        EXPECT_EQ(r.Error.rfind(c.error, 0), 0u) << c.text << " gave: " << r.Error;
    }
}

// What a script's error echoes of its text cannot reach the terminal as control bytes, nor
// grow with the bad word; a script of more events than the reader keeps is refused whole.
TEST(InputScriptReader, EchoesBadWordsEscapedAndCutAndRefusesTooManyEvents) {
    const std::string escape = "\x1b]0;owned\x07\x1b[31m";
    for (const std::string& word : {escape, std::string(5'000'000, 'x')}) {
        for (const std::string& text : {word + " key 57 down", "3 " + word + " 57"}) {
            const auto r = ParseInputScript(text);
            EXPECT_EQ(r.Error.rfind("line 1: ", 0), 0u) << r.Error.substr(0, 100);
            EXPECT_LT(r.Error.size(), 200u);
            EXPECT_EQ(
                std::count_if(r.Error.begin(), r.Error.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }), 0)
                << r.Error;
        }
    }
    std::string many;
    for (std::size_t i = 0; i <= MaxScriptEvents; ++i) many += "7 char 65\n";
    const auto r = ParseInputScript(many);
    EXPECT_EQ(r.Error, "line " + std::to_string(MaxScriptEvents + 1) + ": more than " +
                           std::to_string(MaxScriptEvents) + " events");
    EXPECT_TRUE(r.Script.Events.empty());
    many.resize(many.size() - 10);
    EXPECT_EQ(ParseInputScript(many).Script.Events.size(), MaxScriptEvents);
}

TEST(GameCommandLine, AcceptsTheDocumentedOptions) {
    const auto r =
        ParseCommandLine({"--headless", "--frames", "300", "--seed", "1765000000", "--input", "in.txt", "--state",
                          "s.jsonl", "--draws", "--screenshot", "120:menu.bmp", "--level", "40", "--data-dir", "/tmp"});
    ASSERT_EQ(r.Error, "");
    EXPECT_TRUE(r.Opts.Headless);
    EXPECT_EQ(*r.Opts.Frames, 300);
    EXPECT_EQ(*r.Opts.Seed, 1765000000);
    EXPECT_EQ(r.Opts.Screenshots.at(0).first, 120);
    EXPECT_EQ(r.Opts.Screenshots.at(0).second, "menu.bmp");
    EXPECT_EQ(*r.Opts.Level, 40);
    EXPECT_EQ(ParseCommandLine({"--windowed"}).Error, "");
}

TEST(GameCommandLine, EchoesAnUnknownOptionEscapedAndCut) {
    EXPECT_EQ(ParseCommandLine({"--\x1b[2J"}).Error, "unknown option '--\\x1B[2J' (try --help)");
    EXPECT_LT(ParseCommandLine({std::string(100'000, 'x')}).Error.size(), 200u);
}

}  // namespace
}  // namespace orvanta
