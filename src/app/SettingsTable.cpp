/*
 * Holds the table of settings and turns each row's value from text into a member of Settings and
 * back. ReadSetting and WrittenSetting visit the row's kind: Reader parses the text and stores it
 * through the row's member pointer, Writer produces the text from the same member. What Writer
 * produces must be something Reader takes, because the file written in one run is read in the
 * next. The constructor of Settings sends the defaults through the same readers, so a default
 * follows the rules of a value from the file.
 */
#include "app/SettingsTable.h"

#include <charconv>

#include "app/HallSubmission.h"

namespace orvanta {

namespace {

// An empty address is accepted although HallAddressProblem has words against it, as empty means no
// hall. mustBe is then left filled, which does no harm: Reader looks at it only after a refusal.
std::optional<std::string> HallAddress(std::string_view value, std::string& mustBe) {
    mustBe = HallAddressProblem(value);
    if (value.empty() || mustBe.empty()) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> HallName(std::string_view value, std::string& mustBe) {
    mustBe = "must be at most 10 letters, spaces or \\ ] ^ _ `";
    return TableName(value);
}

// Keeps the parsed list written out again, not the player's own spelling. AtDefault and BindKeys
// compare this text with the default's, so they see the form KeyListText gives.
std::optional<std::string> Keys(std::string_view value, std::string& mustBe) {
    if (auto keys = ReadKeyList(value, false, mustBe)) return KeyListText(*keys);
    return std::nullopt;
}

// Enter and Esc on a letter would end the name entry that letter was typed into.
std::optional<std::string> KeysTypingNoName(std::string_view value, std::string& mustBe) {
    if (auto keys = ReadKeyList(value, true, mustBe)) return KeyListText(*keys);
    return std::nullopt;
}

// Has to be constexpr because Rows is; the role's number is the index into DefaultKeyList.
constexpr std::string_view DefaultKeys(KeyRole role) { return DefaultKeyList[static_cast<int>(role)]; }

// The order here is the order in the file. A row with an empty comment joins the group above it,
// so a new row's place matters. In a group, one row without the final true makes the whole group
// be written each time, which is why every row of the hall and key groups carries it.
constexpr SettingRow Rows[] = {
    {"fullscreen", SettingSwitch{&Settings::FullScreen, "yes", "no"}, "yes",
     "Full screen (yes) or a window (no). F11 or Alt+Enter switches while playing."},
    {"window_width", SettingNumber{&Settings::WindowWidth, MinWindowSide, MaxWindowSide}, "800",
     "The window's size in pixels, when not full screen."},
    {"window_height", SettingNumber{&Settings::WindowHeight, MinWindowSide, MaxWindowSide}, "600", ""},
    {"music", SettingSwitch{&Settings::Music, "on", "off"}, "on", "The options screen's music switch: on or off."},
    {"sound_volume", SettingNumber{&Settings::SoundVolume, 0, 100}, "100",
     "Loudness of the sounds and of the music, from 0 (silent) to 100 (full)."},
    {"music_volume", SettingNumber{&Settings::MusicVolume, 0, 100}, "100", ""},
    // Only the output: the music switch changes the game's random numbers, muting never does.
    {"mute", SettingSwitch{&Settings::Mute, "yes", "no"}, "no",
     "Silence (yes) every sound and the music, the volumes and the music switch kept as they are."},
    // Our pictures are painted, not drawn pixel by pixel: filtered scaling shows them best.
    {"scale", SettingChoice<Scaling>{&Settings::Scale, ScalingNames}, "smooth",
     "How the picture is scaled to the screen: smooth (filtered), sharp (square pixels)\n"
     "or integer (whole multiples only, with black bars around it)."},
    // Written once it is chosen: a file that never named it stays as it was.
    {"renderer", SettingChoice<RendererChoice>{&Settings::Renderer, RendererNames}, "auto",
     "Who draws the picture: the graphics card (accelerated), the processor (software), or\n"
     "auto: the card, unless it is a software GL that the processor does more cheaply itself.",
     true},
    // Without a hall the file stays as it always was.
    {"hall", SettingText{&Settings::Hall, HallAddress}, "",
     "The hall of fame finished games are sent to (empty: none, no network at all),\n"
     "and the name sent when a score takes no place in the table.",
     true},
    {"hall_name", SettingText{&Settings::HallName, HallName}, "", "", true},
    // Written once one is chosen; until then every key does what it always did.
    {"key_left", SettingText{&Settings::KeyLeft, Keys}, DefaultKeys(KeyRole::Left),
     "Your own keys: the keys that walk left and right, jump, blow bubbles, pause, go back (end\n"
     "the game, leave a screen) and confirm, by name (Left, A, Space, Left Ctrl, Return, Keypad\n"
     "Enter...), comma-separated. A list replaces that key's defaults; a key in no list does\n"
     "nothing in the game. key_back and key_enter take no letter or Space: a name is typed with them.",
     true},
    {"key_right", SettingText{&Settings::KeyRight, Keys}, DefaultKeys(KeyRole::Right), "", true},
    {"key_jump", SettingText{&Settings::KeyJump, Keys}, DefaultKeys(KeyRole::Jump), "", true},
    {"key_blow", SettingText{&Settings::KeyBlow, Keys}, DefaultKeys(KeyRole::Blow), "", true},
    {"key_pause", SettingText{&Settings::KeyPause, Keys}, DefaultKeys(KeyRole::Pause), "", true},
    {"key_back", SettingText{&Settings::KeyBack, KeysTypingNoName}, DefaultKeys(KeyRole::Back), "", true},
    {"key_enter", SettingText{&Settings::KeyEnter, KeysTypingNoName}, DefaultKeys(KeyRole::Enter), "", true},
};

// Any of the words serves any switch, in lower case only: "fullscreen = on" is read as true and
// written back as "yes".
std::optional<bool> SwitchWord(std::string_view v) {
    for (const char* on : {"yes", "on", "true", "1"})
        if (v == on) return true;
    for (const char* off : {"no", "off", "false", "0"})
        if (v == off) return false;
    return std::nullopt;
}

std::optional<int> WholeNumber(std::string_view v, int low, int high) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The end check refuses text after the digits: "80px" stops at the p. A number too big for int
    // comes back as an error in ec, and the limits themselves are allowed, so 0 to 100 takes "100"
    // and refuses "101".
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < low || n > high) return std::nullopt;
    return n;
}

// "a, b or c".
template <typename Enum>
std::string NameList(const SettingChoice<Enum>& c) {
    std::string list;
    // With three names the separators are nothing, ", " and " or ", giving "sharp, smooth or
    // integer"; a single name gets none.
    for (std::size_t i = 0; i < c.Names.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == c.Names.size() ? " or " : ", ") + c.Names[i].second;
    return list;
}

// Each kind's reading: the value kept, or what the value must be.
struct Reader {
    // A reference to the caller's settings: an accepted value lands there at once, a refused one
    // leaves the member untouched.
    Settings& S;
    std::string_view Value;

    std::optional<std::string> operator()(const SettingSwitch& k) const {
        if (auto b = SwitchWord(Value)) {
            // S.*k.Member means S.*(k.Member): the row names the member, and S says whose it is.
            S.*k.Member = *b;
            return std::nullopt;
        }
        return std::string("must be ") + k.On + " or " + k.Off;
    }
    std::optional<std::string> operator()(const SettingNumber& k) const {
        if (auto n = WholeNumber(Value, k.Low, k.High)) {
            S.*k.Member = *n;
            return std::nullopt;
        }
        return "must be a whole number from " + std::to_string(k.Low) + " to " + std::to_string(k.High);
    }
    template <typename Enum>
    std::optional<std::string> operator()(const SettingChoice<Enum>& k) const {
        for (const auto& [value, name] : k.Names)
            if (Value == name) {
                S.*k.Member = value;
                return std::nullopt;
            }
        return "must be " + NameList(k);
    }
    std::optional<std::string> operator()(const SettingText& k) const {
        std::string mustBe;
        // Accept may change the text, so what it returns is stored, not Value.
        if (auto kept = k.Accept(Value, mustBe)) {
            S.*k.Member = std::move(*kept);
            return std::nullopt;
        }
        return mustBe;
    }
};

// The reverse of Reader. Numbers and switches come out in one fixed spelling, whatever spelling
// was read.
struct Writer {
    const Settings& S;

    std::string operator()(const SettingSwitch& k) const { return S.*k.Member ? k.On : k.Off; }
    std::string operator()(const SettingNumber& k) const { return std::to_string(S.*k.Member); }
    template <typename Enum>
    std::string operator()(const SettingChoice<Enum>& k) const {
        for (const auto& [value, name] : k.Names)
            if (S.*k.Member == value) return name;
        return "";
    }
    // Needs no tidying here, since Accept did that when the value was taken.
    std::string operator()(const SettingText& k) const { return S.*k.Member; }
};

}  // namespace

// Rows lasts for the whole run, so pointers to its rows, such as KeyRow returns, stay valid.
std::span<const SettingRow> SettingsTable() { return Rows; }

std::optional<std::string> ReadSetting(const SettingRow& row, Settings& settings, std::string_view value) {
    // Puts the key before the kind's words, for example "sound_volume must be a whole number from
    // 0 to 100".
    if (auto mustBe = std::visit(Reader{settings, value}, row.Kind)) return std::string(row.Key) + " " + *mustBe;
    return std::nullopt;
}

std::string WrittenSetting(const SettingRow& row, const Settings& settings) {
    return std::visit(Writer{settings}, row.Kind);
}

Settings::Settings() {
    // The result is dropped: a default its own reader refused would leave the member's initial
    // value, such as a window width of 0, without a word. Check a new row's default against its
    // reader.
    for (const SettingRow& row : Rows) ReadSetting(row, *this, row.Default);
}

}  // namespace orvanta
