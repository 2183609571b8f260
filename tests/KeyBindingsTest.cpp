// The player's own keys: lists of key names read and written back, which game keys each key
// presses once a role is bound, game keys held while any of their keys is, and the settings
// that bind them, remembered and refused as the settings file's other lines are.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "kit/KeyBindings.h"
#include "kit/KeyCodes.h"
#include "kit/NdxWindow.h"
#include "kit/StringList.h"

namespace orvanta {
namespace {

// Checks the path a player's key takes from a line of text to the game. ReadKeyList turns names
// into key codes, KeyBindings maps those codes to the game keys of each role, and Feed reports the
// presses and releases that result. The later tests drive the same path from the settings side:
// ParseSettings and FormatSettings for the text, BindKeys for a window, and RememberedSettings for
// changes made while running. Feed keeps count of held keys between calls, so the steps of a test
// that uses it depend on their order.
constexpr int KeyA = 30, KeyD = 32, KeyW = 17, KeyF1 = 59, KeyComma = 51, KeyB = 48, KeyRightCtrl = 157;

TEST(KeyList, ReadsNamesInAnyCaseAndWritesThemAsTheTableNamesThem) {
    const struct {
        const char* List;
        // Passed on to ReadKeyList: when true, a list that names a letter or Space is refused.
        // Digits and function keys still pass, as the "Right Ctrl, F1, 1" case shows.
        bool RefuseTyped;
        std::vector<int> Keys;
        // The list in its settled form: the table's spelling, a comma and a space between names,
        // repeats dropped and a trailing comma gone. "A, a, Left," comes back as "A, Left".
        const char* Written;
    } cases[] = {
        {"Left, A", false, {KeyLeft, KeyA}, "Left, A"},
        {"  left ctrl,SPACE ", false, {29, KeySpace}, "Left Ctrl, Space"},
        {"Return, Keypad Enter", true, {KeyEnter, KeyPadEnter}, "Return, Keypad Enter"},
        // The browser's names for a key read too; the comma is a lone ",".
        {"KeyA, ArrowLeft, Comma", false, {KeyA, KeyLeft, KeyComma}, "A, Left, ,"},
        {",", false, {KeyComma}, ","},
        {"A, ,, B", false, {KeyA, KeyComma, KeyB}, "A, ,, B"},
        {"A, a, Left,", false, {KeyA, KeyLeft}, "A, Left"},
        {"Right Ctrl, F1, 1", true, {KeyRightCtrl, KeyF1, 2}, "Right Ctrl, F1, 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        std::string problem;
        const auto keys = ReadKeyList(c.List, c.RefuseTyped, problem);
        ASSERT_TRUE(keys) << problem;
        EXPECT_EQ(*keys, c.Keys);
        EXPECT_EQ(KeyListText(*keys), c.Written);
        // The written form must read back to the same codes. A bound comma key is the hard case,
        // since its name is also the separator: "A, ,, B" has to give three keys again, not two.
        EXPECT_EQ(ReadKeyList(KeyListText(*keys), c.RefuseTyped, problem), keys) << "read back";
    }
    // The built-in lists go through the same reader, so a default with a misspelt name or in
    // another form than KeyListText writes would fail here. Back and Enter are read with letters
    // and Space refused, which their defaults must satisfy too.
    for (int role = 0; role < KeyRoleCount; ++role) {
        const std::string_view defaults = DefaultKeyList[role];
        const bool typesNoName = role == static_cast<int>(KeyRole::Back) || role == static_cast<int>(KeyRole::Enter);
        std::string problem;
        const auto keys = ReadKeyList(defaults, typesNoName, problem);
        ASSERT_TRUE(keys) << defaults << ": " << problem;
        EXPECT_EQ(KeyListText(*keys), defaults);
    }
}

TEST(KeyList, RefusesUnknownNamesNoKeysAndLettersWhereANameIsTyped) {
    const struct {
        const char* List;
        bool RefuseTyped;
        // Only a part of the message, looked for with find. Several offending names are reported
        // together, as in "'Foo', 'Bar'".
        const char* Problem;
    } cases[] = {
        {"Left, Foo, Bar", false, "must name keys as the manual lists them, not 'Foo', 'Bar'"},
        {"Num Lock", false, "not 'Num Lock'"},
        {"", false, "must name at least one key"},
        {" \t ", true, "must name at least one key"},
        {"A,,B", false, "must separate its keys with commas"},
        {"Return, a", true, "must name no letter or Space, which a name is typed with: 'A'"},
        {"Space, Z", true, "'Space', 'Z'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        std::string problem;
        // A refused list yields no keys at all, not the ones that could be read: "Left, Foo, Bar"
        // does not give Left.
        EXPECT_EQ(ReadKeyList(c.List, c.RefuseTyped, problem), std::nullopt);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
    }
}

// Reads a list the test relies on being good. value() throws if it is refused, so a typing slip in
// a case fails the test instead of binding an empty list.
std::vector<int> Keys(const char* list) {
    std::string problem;
    return ReadKeyList(list, false, problem).value();
}

TEST(KeyBindings, EachKeyPressesItsRolesGameKeyAndAKeyInNoListPressesNothing) {
    using Roles = std::map<KeyRole, const char*>;
    const struct {
        const char* What;
        Roles Bound;
        // Each key code fed in, with the game keys it must press, in order. An empty list means
        // the key presses nothing, which differs from a key that presses itself.
        std::vector<std::pair<int, std::vector<int>>> Pressed;
    } cases[] = {
        {"nothing bound: every key is itself",
         {},
         {{KeyA, {KeyA}}, {KeyLeft, {KeyLeft}}, {KeyPadEnter, {KeyPadEnter}}, {0, {}}}},
        {"left on A: Left presses nothing, the other roles keep their defaults",
         {{KeyRole::Left, "A"}},
         {{KeyA, {KeyLeft}},
          {KeyLeft, {}},
          {KeyRight, {KeyRight}},
          {KeyUp, {KeyUp}},
          {KeySpace, {KeySpace}},
          {KeyP, {KeyP}},
          {KeyPause, {KeyPause}},
          {KeyEsc, {KeyEsc}},
          {KeyEnter, {KeyEnter}},
          {KeyPadEnter, {KeyEnter}},
          {KeyB, {}},
          {KeyBackspace, {}},
          {KeyDown, {KeyDown}}}},
        {"a key of its own for pause presses Pause; P stays P",
         {{KeyRole::Pause, "P, F1"}},
         {{KeyF1, {KeyPause}}, {KeyP, {KeyP}}, {KeyPause, {}}}},
        {"one key for two roles presses both",
         {{KeyRole::Jump, "Up, Space"}, {KeyRole::Left, "A, Left"}, {KeyRole::Right, "D"}},
         {{KeySpace, {KeyUp, KeySpace}}, {KeyA, {KeyLeft}}, {KeyLeft, {KeyLeft}}, {KeyD, {KeyRight}}}},
        {"enter on Right Ctrl", {{KeyRole::Enter, "Right Ctrl"}}, {{KeyRightCtrl, {KeyEnter}}, {KeyEnter, {}}}},
        {"Down named for a role is that role's only", {{KeyRole::Blow, "Down"}}, {{KeyDown, {KeySpace}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        KeyBindings bindings;
        // One bound role changes how the whole keyboard is read. With Left on "A", the arrow Left
        // and B press nothing, while Right still presses Right through its default list.
        for (const auto& [role, list] : c.Bound) bindings.Bind(role, Keys(list));
        EXPECT_EQ(bindings.Bound(), !c.Bound.empty());
        for (const auto& [key, pressed] : c.Pressed) EXPECT_EQ(bindings.GameKeysOf(key), pressed) << "key " << key;
    }
    KeyBindings bindings;
    bindings.Bind(KeyRole::Left, Keys("A"));
    // nullopt takes the role's own list away. As no other role is bound here, the keyboard goes
    // back to plain keys and A presses A, not Left.
    bindings.Bind(KeyRole::Left, std::nullopt);
    EXPECT_FALSE(bindings.Bound()) << "back to its defaults";
    EXPECT_EQ(bindings.GameKeysOf(KeyA), std::vector<int>{KeyA});
}

// What the keys fed so far have pressed and let go, in order.
struct Presses {
    // Game key and direction, true for down. Tests clear it between stages, while the bindings
    // keep their own state.
    std::vector<std::pair<int, bool>> Seen;
    std::function<void(int, bool)> Note() {
        // The callback holds a pointer to this object, so the Presses must outlive each callback
        // it hands out.
        return [this](int key, bool down) { Seen.emplace_back(key, down); };
    }
};

// Feed takes the key, whether it went down, whether it comes from the page's own controls, and the
// callback told of the game keys. Presses are passed on each time, repeats included, but a release
// only when the last holder lets go.
TEST(KeyBindings, AGameKeyStaysHeldWhileAnyOfItsKeysIs) {
    using Seen = std::vector<std::pair<int, bool>>;
    KeyBindings bindings;
    bindings.Bind(KeyRole::Left, Keys("A, Left"));
    Presses p;
    bindings.Feed(KeyA, true, false, p.Note());
    bindings.Feed(KeyLeft, true, false, p.Note());
    bindings.Feed(KeyA, true, false, p.Note());  // the keyboard's repeat
    bindings.Feed(KeyA, false, false, p.Note());
    // Three presses from A, Left and A's repeat, and no release for A going up. The repeat must
    // not count as a second hold by A, or Left's release below would not be the last one.
    EXPECT_EQ(p.Seen, (Seen{{KeyLeft, true}, {KeyLeft, true}, {KeyLeft, true}})) << "Left still held";
    bindings.Feed(KeyLeft, false, false, p.Note());
    bindings.Feed(KeyLeft, false, false, p.Note());  // a release never pressed
    EXPECT_EQ(p.Seen.back(), std::make_pair(KeyLeft, false));
    // Three presses and one release: the second release of Left finds nothing held and reports
    // nothing.
    EXPECT_EQ(p.Seen.size(), 4u);

    // The page's own Left is one more holder, and is never bound.
    p.Seen.clear();
    // With true as the third argument, Left counts as a holder separate from the keyboard's. Its
    // release is held back while A is down, and only A going up releases the game key.
    bindings.Feed(KeyLeft, true, true, p.Note());
    bindings.Feed(KeyA, true, false, p.Note());
    bindings.Feed(KeyLeft, false, true, p.Note());
    EXPECT_EQ(p.Seen, (Seen{{KeyLeft, true}, {KeyLeft, true}}));
    bindings.Feed(KeyA, false, false, p.Note());
    EXPECT_EQ(p.Seen.back(), std::make_pair(KeyLeft, false));

    // A key lets go of what it pressed, whatever was bound meanwhile.
    p.Seen.clear();
    bindings.Feed(KeyA, true, false, p.Note());
    bindings.Bind(KeyRole::Left, Keys("D"));
    bindings.Bind(KeyRole::Right, Keys("A"));
    // A now belongs to Right, yet its release must go to Left, which it pressed. Looking it up in
    // the new bindings would leave Left held and let go of a Right never pressed.
    bindings.Feed(KeyA, false, false, p.Note());
    EXPECT_EQ(p.Seen, (Seen{{KeyLeft, true}, {KeyLeft, false}}));

    // After the window lost the keyboard (its releases never arrive) nothing is still counted.
    p.Seen.clear();
    bindings.Bind(KeyRole::Left, Keys("A, D"));
    bindings.Bind(KeyRole::Right, std::nullopt);
    bindings.Feed(KeyA, true, false, p.Note());
    bindings.Feed(KeyD, true, false, p.Note());
    // Forgets both holders without reporting a release. Were A still counted, the final release of
    // D would be swallowed and the last entry below would be missing.
    bindings.ReleaseAll();
    bindings.Feed(KeyD, true, false, p.Note());
    bindings.Feed(KeyD, false, false, p.Note());
    EXPECT_EQ(p.Seen, (Seen{{KeyLeft, true}, {KeyLeft, true}, {KeyLeft, true}, {KeyLeft, false}}));
}

// ---- The settings that bind them ----

TEST(KeySettings, AreReadWrittenOnlyOnceChosenAndBindTheWindowAtStart) {
    std::vector<std::string> problems;
    const Settings s = ParseSettings(SplitLines("key_left = a, left\nkey_right=D\nkey_enter = Right Ctrl\n"), problems);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.KeyLeft, "A, Left");
    EXPECT_EQ(s.KeyJump, "Up");
    const std::string written = FormatSettings(s);
    // Once one key is chosen, roles left alone are written too: key_jump appears with its default
    // Up although the input had no such line.
    EXPECT_NE(written.find("\nkey_left = A, Left\nkey_right = D\nkey_jump = Up\n"), std::string::npos) << written;
    EXPECT_EQ(ParseSettings(SplitLines(written), problems), s);
    EXPECT_EQ(FormatSettings(Settings{}).find("key_"), std::string::npos) << "a file without keys stays so";

    const struct {
        const char* Line;
        const char* Problem;
    } refused[] = {
        {"key_enter = Return, A", "line 1: key_enter must name no letter or Space, which a name is typed with: 'A'"},
        {"key_back = Space", "line 1: key_back must name no letter or Space"},
        {"key_jump = Up, Hyper", "line 1: key_jump must name keys as the manual lists them, not 'Hyper'"},
        {"key_blow =", "line 1: key_blow must name at least one key"},
    };
    for (const auto& c : refused) {
        problems.clear();
        // A refused line leaves its setting at the default, so the result equals a fresh Settings.
        EXPECT_EQ(ParseSettings({c.Line}, problems), Settings{}) << c.Line;
        ASSERT_EQ(problems.size(), 1u) << c.Line;
        // rfind with position 0 tests for a prefix: the message must start with the line number
        // and setting, but may go on after the expected text.
        EXPECT_EQ(problems[0].rfind(c.Problem, 0), 0u) << problems[0];
    }

    NDX_Window window;
    BindKeys(s, window.Bindings());
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyD), std::vector<int>{KeyRight});
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyRight), std::vector<int>{});
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyRightCtrl), std::vector<int>{KeyEnter});
    // Binding again replaces what the window had: keys chosen earlier do not linger when the
    // settings return to their defaults.
    BindKeys(Settings{}, window.Bindings());
    EXPECT_FALSE(window.Bindings().Bound()) << "every setting at its default binds nothing";
    Settings defaultsWritten;
    // A default list spelt out counts as no choice, so it must not switch the window to bound
    // keys.
    defaultsWritten.KeyPause = "P, Pause";
    BindKeys(defaultsWritten, window.Bindings());
    EXPECT_FALSE(window.Bindings().Bound());
}

// The page's controls: a setting taken is bound at once and written; a refused one changes
// nothing, neither the file nor the keys.
TEST(KeySettings, SetWhileRunningBindAtOnceAndAreRemembered) {
    test::DataDir dir;
    const std::string path = (dir.Path() / "orvanta.cfg").string();
    dir.WriteFile("orvanta.cfg", "music = on\nkey_jump = W\n");
    RememberedSettings settings(path);
    NDX_Window window;
    Game game;
    settings.ApplyAtStart(game, &window);
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyW), std::vector<int>{KeyUp});
    EXPECT_EQ(settings.KeySetting("key_jump"), "W");
    EXPECT_EQ(settings.KeySetting("key_left"), "Left");
    EXPECT_EQ(settings.KeySetting("hall"), "") << "only the keys are the controls'";

    // nullopt means the value was taken; otherwise the result is the message to show. The text is
    // tidied before it is kept, so " a " is saved as "A".
    EXPECT_EQ(settings.SetKeySetting("key_left", " a "), std::nullopt);
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyA), std::vector<int>{KeyLeft});
    // A new RememberedSettings reads the file again, so this checks what was written and not what
    // the running object holds. The jump key from the file must survive the change to another
    // role.
    EXPECT_EQ(RememberedSettings(path).Saved().KeyLeft, "A");
    EXPECT_EQ(RememberedSettings(path).Saved().KeyJump, "W");

    // Taken after the accepted change, so the comparison below shows that neither refusal rewrote
    // the file.
    const std::string before = dir.ReadFile("orvanta.cfg");
    EXPECT_EQ(settings.SetKeySetting("key_enter", "A"),
              "key_enter must name no letter or Space, which a name is typed with: 'A'");
    EXPECT_EQ(settings.SetKeySetting("hall", "http://127.0.0.1:1"), "unknown setting 'hall'");
    EXPECT_EQ(dir.ReadFile("orvanta.cfg"), before);
    EXPECT_EQ(window.Bindings().GameKeysOf(KeyEnter), std::vector<int>{KeyEnter});

    // A blank value resets the role here, whereas an empty key line in the settings file is
    // refused with "must name at least one key".
    EXPECT_EQ(settings.SetKeySetting("key_left", " "), std::nullopt) << "emptied: its defaults";
    EXPECT_EQ(settings.KeySetting("key_left"), "Left");
    // "up" differs from the default only in case, and so counts as the default. With left already
    // reset, no role stays bound and the key lines leave the file, including the key_jump it began
    // with.
    EXPECT_EQ(settings.SetKeySetting("key_jump", "up"), std::nullopt);
    EXPECT_FALSE(window.Bindings().Bound()) << "all back at their defaults";
    EXPECT_EQ(dir.ReadFile("orvanta.cfg").find("key_"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
