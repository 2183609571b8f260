#pragma once
// The settings a player's game remembers between runs, in a small text file of commented
// "key = value" lines that the player may edit: full screen or window, the window's size, the
// music switch, the sound and music volume, how the picture is scaled and drawn, and the hall
// of fame that finished games are sent to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/NdxScreen.h"
#include "kit/Viewport.h"

namespace orvanta {

struct Game;
class NDX_Window;

struct Settings {
    bool FullScreen = true;
    int WindowWidth = 800, WindowHeight = 600;
    bool Music = true;
    int SoundVolume = 100, MusicVolume = 100;
    // Our pictures are painted, not drawn pixel by pixel: filtered scaling shows them best.
    Scaling Scale = Scaling::Smooth;
    // Who draws the picture: the graphics card, the processor, or whichever costs less.
    RendererChoice Renderer = RendererChoice::Auto;
    // The hall of fame's address (http:// or https://); empty: no network at all.
    std::string Hall;
    // The name sent with a game whose score took no place in the table (the table's characters).
    std::string HallName;
    bool operator==(const Settings&) const = default;
};

// What is wrong with a hall's address, or "" when it can be used.
std::string HallAddressProblem(std::string_view address);

// "sharp", "smooth" or "integer".
const char* ScalingName(Scaling scaling);
std::optional<Scaling> ScalingNamed(std::string_view name);
// "auto", "accelerated" or "software".
const char* RendererName(RendererChoice choice);
std::optional<RendererChoice> RendererNamed(std::string_view name);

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
    // and what the run starts with is noted.
    void ApplyAtStart(Game& game, const NDX_Window* window);
    // After every frame: a remembered setting that changed is written.
    void Observe(const Game& game, NDX_Window* window);

private:
    void Save();

    std::string path_;
    Settings saved_;
    bool music_ = true, fullScreen_ = true;
    bool writeFailureReported_ = false;
    // A file that is there but could not be read (too large, not a file) is never replaced.
    bool unread_ = false;
};

}  // namespace orvanta
