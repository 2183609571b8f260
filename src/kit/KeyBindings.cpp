/*
 * Translates the player's keys into the game's keys through lists kept by role, and tracks which
 * game keys are held. ReadKeyList turns a settings text into scan codes, Bind stores them for a
 * role, and GameKeysOf looks a key up in the bound lists, with the defaults standing in for
 * unbound roles. Feed records what a key pressed when it went down and counts the holders of each
 * game key, so that its release undoes that same press even after a new Bind.
 */
#include "kit/KeyBindings.h"

#include <algorithm>

#include "kit/KeyCodes.h"

namespace orvanta {

namespace {

// The game's keys of each role. A key of the role's list that is one of them presses itself
// (P and Pause stay themselves, as the game and its recordings have always had them); any
// other presses the first.
constexpr std::array<std::array<int, 2>, KeyRoleCount> RoleKeys{{
    {KeyLeft, 0},
    {KeyRight, 0},
    {KeyUp, 0},
    {KeySpace, 0},
    {KeyPause, KeyP},
    {KeyEsc, 0},
    {KeyEnter, 0},
}};

// A 0 in the second place means the role has no second key; callers pass codes from 1 up, so it
// never matches. In the Pause role P (25) stays 25, while F1 (59) becomes 197.
int GameKeyOf(KeyRole role, int key) {
    const auto& keys = RoleKeys[static_cast<std::size_t>(role)];
    return key == keys[1] ? key : keys[0];
}

// The letters and Space a name is typed with.
bool TypesIntoAName(int key) {
    const std::string_view name = NameOfScanCode(key);
    return name == "Space" || (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z');
}

// Text of nothing but blanks gives an empty view, which ReadKeyList relies on to see the end of
// its list.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

const std::array<std::vector<int>, KeyRoleCount>& DefaultKeys() {
    static const auto defaults = [] {
        std::array<std::vector<int>, KeyRoleCount> lists;
        std::string unused;
        // The result is dereferenced unchecked, so every name in DefaultKeyList must be in the key
        // table. Typed keys are allowed here because P and Space are defaults.
        for (std::size_t i = 0; i < lists.size(); ++i) lists[i] = *ReadKeyList(DefaultKeyList[i], false, unused);
        return lists;
    }();
    return defaults;
}

}  // namespace

// Bad names are gathered rather than stopped at, so the message can list them together; unknown
// names are reported ahead of typed ones. problem is left untouched on success.
std::optional<std::vector<int>> ReadKeyList(std::string_view list, bool refuseTyped, std::string& problem) {
    std::vector<int> keys;
    std::vector<std::string> unknown, typed;
    while (!Trimmed(list).empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = Trimmed(list.substr(0, comma));
        // Nothing before the comma: the comma is the key, and the next one ends it.
        if (name.empty()) {
            // In ",, A" the first comma is the key and the second separates it from A. In ", A" no
            // separator follows the key, so the list is refused. A comma after an ordinary last
            // name is harmless: nothing but blanks is left and the loop ends.
            name = ",";
            list.remove_prefix(comma + 1);
            comma = list.find(',');
            if (!Trimmed(list.substr(0, comma)).empty()) {
                problem = "must separate its keys with commas";
                return std::nullopt;
            }
        }
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        const int key = ScanCodeOfName(name);
        if (key == 0)
            unknown.emplace_back(name);
        else if (refuseTyped && TypesIntoAName(key))
            typed.emplace_back(NameOfScanCode(key));
        else if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "'" : ", '") + name + "'";
        return text;
    };
    if (!unknown.empty())
        problem = "must name keys as the manual lists them, not " + joined(unknown);
    else if (!typed.empty())
        problem = "must name no letter or Space, which a name is typed with: " + joined(typed);
    else if (keys.empty())
        problem = "must name at least one key";
    else
        return keys;
    return std::nullopt;
}

// The comma key survives the round trip: comma then Left is written ",, Left", which ReadKeyList
// reads as the same two keys.
std::string KeyListText(const std::vector<int>& keys) {
    std::string text;
    for (const int key : keys) text.append(text.empty() ? "" : ", ").append(NameOfScanCode(key));
    return text;
}

// An empty list is not the same as nothing: it still counts as bound and leaves the role without
// keys. Keys already down keep what they pressed.
void KeyBindings::Bind(KeyRole role, std::optional<std::vector<int>> keys) {
    bound_[static_cast<std::size_t>(role)] = std::move(keys);
}

bool KeyBindings::Bound() const {
    return std::any_of(bound_.begin(), bound_.end(), [](const auto& keys) { return keys.has_value(); });
}

std::vector<int> KeyBindings::GameKeysOf(int key) const {
    if (key <= 0 || key >= 256) return {};
    if (!Bound()) return {key};
    std::vector<int> pressed;
    for (std::size_t role = 0; role < bound_.size(); ++role) {
        // Binding Jump to W alone leaves Left on its default, but Up then presses nothing. A key
        // listed under several roles presses a game key for each.
        const std::vector<int>& keys = bound_[role] ? *bound_[role] : DefaultKeys()[role];
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        const int gameKey = GameKeyOf(static_cast<KeyRole>(role), key);
        if (std::find(pressed.begin(), pressed.end(), gameKey) == pressed.end()) pressed.push_back(gameKey);
    }
    // Down plays no part in the game but steps the menus' items: no role takes it unless named.
    if (pressed.empty() && key == KeyDown) pressed.push_back(key);
    return pressed;
}

void KeyBindings::Feed(int key, bool down, bool gamesOwn, const std::function<void(int, bool)>& press) {
    if (key <= 0 || key >= 256) return;
    // The upper 256 slots belong to the page's keys, so the same code held from both sides is
    // counted twice and released separately.
    Held& held = held_[static_cast<std::size_t>(gamesOwn ? 256 + key : key)];
    // A repeat finds Count above 0 and skips the lookup, so it neither raises the holder counts
    // again nor picks up a new binding.
    if (down && held.Count == 0) {
        const std::vector<int> keys = gamesOwn ? std::vector<int>{key} : GameKeysOf(key);
        for (const int gameKey : keys) {
            // Keys has room for one game key per role, the most GameKeysOf can return.
            held.Keys[held.Count++] = static_cast<std::uint8_t>(gameKey);
            ++holders_[static_cast<std::size_t>(gameKey)];
        }
    }
    // With Up and W both bound to Jump and both down, game key 200 has two holders: letting go of
    // Up leaves one and reports nothing, letting go of W reports the release. An up without a down
    // finds Count at 0 and does nothing.
    for (std::size_t i = 0; i < held.Count; ++i) {
        const std::size_t gameKey = held.Keys[i];
        if (down)
            press(static_cast<int>(gameKey), true);
        else if (--holders_[gameKey] == 0)
            press(static_cast<int>(gameKey), false);
    }
    if (!down) held.Count = 0;
}

// No release is reported through press, so the caller has to clear its own key state. Both tables
// go together, since a count left without its holder would never reach 0. The bindings stay.
void KeyBindings::ReleaseAll() {
    held_ = {};
    holders_ = {};
}

}  // namespace orvanta
