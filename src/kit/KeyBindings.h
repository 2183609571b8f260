#pragma once
// The player's own keys: which of the game's keys each key of the player's keyboard presses
// (the settings' lists of key names), and which game keys stay held while several of the
// player's keys press the same one. The game, its recordings and the hall see only the game's
// keys.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// What a key does in the game, one setting each; each presses one of the game's own keys.
enum class KeyRole { Left, Right, Jump, Blow, Pause, Back, Enter };
inline constexpr int KeyRoleCount = 7;

// The keys each role has always had, as the settings write them.
inline constexpr std::string_view DefaultKeyList[KeyRoleCount] = {
    "Left", "Right", "Up", "Space", "P, Pause", "Escape", "Return, Keypad Enter",
};

// Reads a comma-separated list of key names ("Left, A"; a lone "," is the comma key): the
// keys, each once, in its order. Nothing, with the problem in words, for an empty list, a
// name the key table lacks, or, with refuseTyped, a key whose letter a name takes (letters
// and Space).
std::optional<std::vector<int>> ReadKeyList(std::string_view list, bool refuseTyped, std::string& problem);
// The list as the settings write it, names as the key table gives them.
std::string KeyListText(const std::vector<int>& keys);

class KeyBindings {
public:
    // The role's keys from now on, in place of its defaults; nothing: its defaults again.
    void Bind(KeyRole role, std::optional<std::vector<int>> keys);
    // Until a role is bound every key presses itself, as it always has; once one is, a key in
    // no role's list (its own or the defaults) presses nothing.
    bool Bound() const;
    // The game's keys the player's key presses.
    std::vector<int> GameKeysOf(int key) const;

    // The player's key went down or up; gamesOwn: a key the page presses as the game's own,
    // which presses just itself. press(gameKey, down) is called for each game key it presses
    // at every down (a repeat too), and for each it let go of that no other key still holds.
    // What a key pressed is what its release lets go of, whatever was bound in between.
    void Feed(int key, bool down, bool gamesOwn, const std::function<void(int gameKey, bool down)>& press);
    // Nothing is held any more (the window lost the keyboard).
    void ReleaseAll();

private:
    std::array<std::optional<std::vector<int>>, KeyRoleCount> bound_;
    // What each of the player's keys (then each of the page's) holds down now.
    struct Held {
        std::uint8_t Count = 0;
        std::array<std::uint8_t, KeyRoleCount> Keys{};
    };
    std::array<Held, 512> held_{};
    // How many keys hold each game key.
    std::array<std::uint8_t, 256> holders_{};
};

}  // namespace orvanta
