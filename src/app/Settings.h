#pragma once
// The settings a player's game remembers between runs, in a small text file of commented
// "key = value" lines that the player may edit: full screen or window, the window's size, the
// music switch, the sound and music volume, muting, how the picture is scaled and drawn, the
// hall of fame that finished games are sent to, and the player's own keys.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/KeyBindings.h"
#include "kit/NdxScreen.h"
#include "kit/Viewport.h"

namespace orvanta {

struct Game;
class NDX_Sound;
class NDX_Window;

// The window's side, in the file and when a resized window is remembered.
inline constexpr int MinWindowSide = 100, MaxWindowSide = 16384;

// The values of the settings; each one's key, default, reading and writing are its row of
// SettingsTable (app/SettingsTable.h), which the constructor takes the defaults from.
struct Settings {
    Settings();
    bool FullScreen = false;
    int WindowWidth = 0, WindowHeight = 0;
    bool Music = false;
    int SoundVolume = 0, MusicVolume = 0;
    bool Mute = false;
    Scaling Scale = Scaling::Sharp;
    // Who draws the picture: the graphics card, the processor, or whichever costs less.
    RendererChoice Renderer = RendererChoice::Auto;
    // The hall of fame's address (http:// or https://); empty: no network at all.
    std::string Hall;
    // The name sent with a game whose score took no place in the table (the table's characters).
    std::string HallName;
    // The keys of each of the game's keys (KeyRole's order), as lists of key names.
    std::string KeyLeft, KeyRight, KeyJump, KeyBlow, KeyPause, KeyBack, KeyEnter;
    bool operator==(const Settings&) const = default;
};

// What is wrong with a hall's address, or "" when it can be used.
std::string HallAddressProblem(std::string_view address);

inline constexpr std::pair<Scaling, const char*> ScalingNames[] = {
    {Scaling::Sharp, "sharp"}, {Scaling::Smooth, "smooth"}, {Scaling::Integer, "integer"}};
// The settings' member of each role's keys, in KeyRole's order.
inline constexpr std::string Settings::*KeySettings[KeyRoleCount] = {
    &Settings::KeyLeft,  &Settings::KeyRight, &Settings::KeyJump,  &Settings::KeyBlow,
    &Settings::KeyPause, &Settings::KeyBack,  &Settings::KeyEnter,
};
// The settings' keys on the window: a role at its defaults is left unbound.
void BindKeys(const Settings& settings, KeyBindings& bindings);

// "sharp", "smooth" or "integer".
const char* ScalingName(Scaling scaling);
std::optional<Scaling> ScalingNamed(std::string_view name);
inline constexpr std::pair<RendererChoice, const char*> RendererNames[] = {{RendererChoice::Auto, "auto"},
                                                                           {RendererChoice::Accelerated, "accelerated"},
                                                                           {RendererChoice::Software, "software"}};

// The settings a file's lines give, the defaults where they give none. Every line that is
// neither blank, a comment nor a good setting adds one problem ("line 3: ...").
Settings ParseSettings(const std::vector<std::string>& lines, std::vector<std::string>& problems);
// The file's text: every setting with a comment saying what it does.
std::string FormatSettings(const Settings& settings);

// The settings file of a run: read once at start-up, written again all or nothing whenever
// the player changes a remembered setting in the game (the options screen's music switch,
// full screen on or off, a window resized), never for the command line's choices.
class RememberedSettings {
public:
    // Reads the file. A missing one gives the defaults; a bad line (a NUL byte among them), an
    // unreadable or damaged file is reported on stderr and does not stop the game.
    explicit RememberedSettings(std::string path);

    const Settings& Saved() const { return saved_; }
    const std::string& Path() const { return path_; }

    // After start-up: the music switch saved off is switched off, as the options screen would,
    // the keys are bound, and what the run starts with is noted.
    void ApplyAtStart(Game& game, NDX_Window* window);
    // After every frame: a remembered setting that changed is written.
    void Observe(const Game& game, NDX_Window* window);

    // The saved volumes on the device, or silence while muted.
    void ApplyVolumes(NDX_Sound& sound) const;
    // The page's sound button: muted or not from now on, and remembered.
    void SetMute(NDX_Sound& sound, bool mute);
    // The page's controls: a key setting (key_left, ...) as the file writes it ("" for
    // another key), and one set (empty: its defaults), bound at once and remembered; what is
    // wrong with it, if anything, in the file's words.
    std::string KeySetting(std::string_view key) const;
    std::optional<std::string> SetKeySetting(std::string_view key, std::string_view value);

private:
    void Save();

    std::string path_;
    Settings saved_;
    bool music_ = true, fullScreen_ = true;
    NDX_Window* window_ = nullptr;
    bool writeFailureReported_ = false;
    // A file that is there but could not be read (too large, not a file) is never replaced.
    bool unread_ = false;
};

}  // namespace orvanta
