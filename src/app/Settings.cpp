#include "app/Settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "app/HallSubmission.h"
#include "game/Game.h"
#include "kit/FileLimits.h"
#include "kit/NdxWindow.h"
#include "kit/Printable.h"
#include "kit/StringList.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

constexpr int MinWindowSide = 100, MaxWindowSide = 16384;
// A damaged file could hold thousands of bad lines: the first few are reported, then a count.
constexpr std::size_t ProblemsShown = 5;

constexpr std::pair<Scaling, const char*> ScalingNames[] = {
    {Scaling::Sharp, "sharp"}, {Scaling::Smooth, "smooth"}, {Scaling::Integer, "integer"}};
constexpr std::pair<RendererChoice, const char*> RendererNames[] = {{RendererChoice::Auto, "auto"},
                                                                    {RendererChoice::Accelerated, "accelerated"},
                                                                    {RendererChoice::Software, "software"}};

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

std::optional<bool> Switch(std::string_view v) {
    for (const char* on : {"yes", "on", "true", "1"})
        if (v == on) return true;
    for (const char* off : {"no", "off", "false", "0"})
        if (v == off) return false;
    return std::nullopt;
}

std::optional<int> WholeNumber(std::string_view v, int low, int high) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < low || n > high) return std::nullopt;
    return n;
}

// Takes one "key = value"; returns what is wrong with it, or nothing.
std::optional<std::string> Take(Settings& s, std::string_view key, std::string_view value) {
    auto number = [&](int& into, int low, int high) -> std::optional<std::string> {
        if (auto n = WholeNumber(value, low, high)) {
            into = *n;
            return std::nullopt;
        }
        return std::string(key) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    };
    auto onOff = [&](bool& into, const char* words) -> std::optional<std::string> {
        if (auto b = Switch(value)) {
            into = *b;
            return std::nullopt;
        }
        return std::string(key) + " must be " + words;
    };
    if (key == "fullscreen") return onOff(s.FullScreen, "yes or no");
    if (key == "window_width") return number(s.WindowWidth, MinWindowSide, MaxWindowSide);
    if (key == "window_height") return number(s.WindowHeight, MinWindowSide, MaxWindowSide);
    if (key == "music") return onOff(s.Music, "on or off");
    if (key == "sound_volume") return number(s.SoundVolume, 0, 100);
    if (key == "music_volume") return number(s.MusicVolume, 0, 100);
    if (key == "hall") {
        if (value.empty() || HallAddressProblem(value).empty()) {
            s.Hall = std::string(value);
            return std::nullopt;
        }
        return "hall " + HallAddressProblem(value);
    }
    if (key == "hall_name") {
        if (auto name = TableName(value)) {
            s.HallName = *name;
            return std::nullopt;
        }
        return std::string("hall_name must be at most 10 letters, spaces or \\ ] ^ _ `");
    }
    if (key == "scale") {
        if (auto scaling = ScalingNamed(value)) {
            s.Scale = *scaling;
            return std::nullopt;
        }
        return std::string("scale must be sharp, smooth or integer");
    }
    if (key == "renderer") {
        if (auto choice = RendererNamed(value)) {
            s.Renderer = *choice;
            return std::nullopt;
        }
        return std::string("renderer must be auto, accelerated or software");
    }
    return "unknown setting '" + Printable(key, 40) + "'";
}

// Only a hall that was set is written: without one the file stays as it always was.
std::string HallLines(const Settings& s) {
    if (s.Hall.empty() && s.HallName.empty()) return {};
    return "\n# The hall of fame finished games are sent to (empty: none, no network at all),\n"
           "# and the name sent when a score takes no place in the table.\n"
           "hall = " +
           s.Hall + "\nhall_name = " + s.HallName + "\n";
}

}  // namespace

std::string HallAddressProblem(std::string_view address) {
    const bool plain = address.substr(0, 7) == "http://", secure = address.substr(0, 8) == "https://";
    if (!plain && !secure) return "must start with http:// or https://";
    const std::string_view rest = address.substr(plain ? 7 : 8);
    if (rest.empty() || rest.front() == '/') return "must name a host";
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127)
            return "must hold no spaces or control characters";
    return {};
}

const char* ScalingName(Scaling scaling) {
    for (const auto& [s, name] : ScalingNames)
        if (s == scaling) return name;
    return "";
}

std::optional<Scaling> ScalingNamed(std::string_view name) {
    for (const auto& [s, n] : ScalingNames)
        if (name == n) return s;
    return std::nullopt;
}

const char* RendererName(RendererChoice choice) {
    for (const auto& [c, name] : RendererNames)
        if (c == choice) return name;
    return "";
}

std::optional<RendererChoice> RendererNamed(std::string_view name) {
    for (const auto& [c, n] : RendererNames)
        if (name == n) return c;
    return std::nullopt;
}

Settings ParseSettings(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    Settings s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) {
            problems.push_back("line " + std::to_string(i + 1) + ": holds a NUL byte");
            continue;
        }
        const auto equals = line.find('=');
        const auto problem = equals == std::string_view::npos
                                 ? std::optional<std::string>("not a \"key = value\" line")
                                 : Take(s, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
        if (problem) problems.push_back("line " + std::to_string(i + 1) + ": " + *problem);
    }
    return s;
}

std::string FormatSettings(const Settings& s) {
    auto yesNo = [](bool b) { return b ? "yes" : "no"; };
    return std::string("# Orvanta's settings: one \"key = value\" a line; a line starting with # is a comment.\n") +
           "# The game writes this file anew when you change one of them while playing.\n"
           "\n"
           "# Full screen (yes) or a window (no). F11 or Alt+Enter switches while playing.\n"
           "fullscreen = " +
           yesNo(s.FullScreen) +
           "\n"
           "\n"
           "# The window's size in pixels, when not full screen.\n"
           "window_width = " +
           std::to_string(s.WindowWidth) +
           "\n"
           "window_height = " +
           std::to_string(s.WindowHeight) +
           "\n"
           "\n"
           "# The options screen's music switch: on or off.\n"
           "music = " +
           (s.Music ? "on" : "off") +
           "\n"
           "\n"
           "# Loudness of the sounds and of the music, from 0 (silent) to 100 (full).\n"
           "sound_volume = " +
           std::to_string(s.SoundVolume) +
           "\n"
           "music_volume = " +
           std::to_string(s.MusicVolume) +
           "\n"
           "\n"
           "# How the picture is scaled to the screen: smooth (filtered), sharp (square pixels)\n"
           "# or integer (whole multiples only, with black bars around it).\n"
           "scale = " +
           ScalingName(s.Scale) +
           "\n"
           "\n"
           "# Who draws the picture: the graphics card (accelerated), the processor (software), or\n"
           "# auto: the card, unless it is a software GL that the processor does more cheaply itself.\n"
           "renderer = " +
           RendererName(s.Renderer) + "\n" + HallLines(s);
}

RememberedSettings::RememberedSettings(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    const std::string shown = Printable(path_, 200);
    std::string why;
    // Ours to read whole: a NUL is a bad line like any other and hides nothing after it.
    const auto text = ReadFileBytes(path_, MaxSettingsFileBytes, &why);
    if (!text) {
        std::fprintf(stderr, "orvanta: cannot read settings file %s; the defaults are used\n", shown.c_str());
        ReportFileFailure(path_, why);
        unread_ = true;
        return;
    }
    std::vector<std::string> problems;
    saved_ = ParseSettings(SplitEveryLine(*text), problems);
    for (std::size_t i = 0; i < problems.size() && i < ProblemsShown; ++i)
        std::fprintf(stderr, "orvanta: settings file %s, %s; ignored\n", shown.c_str(), problems[i].c_str());
    if (problems.size() > ProblemsShown)
        std::fprintf(stderr, "orvanta: settings file %s: %zu more bad lines ignored\n", shown.c_str(),
                     problems.size() - ProblemsShown);
}

void RememberedSettings::ApplyAtStart(Game& g, const NDX_Window* window) {
    if (!saved_.Music) SetMusicSwitch(g, false);
    music_ = g.MusicOn;
    fullScreen_ = window && window->IsFullScreen();
}

void RememberedSettings::Observe(const Game& g, NDX_Window* window) {
    bool changed = false;
    if (static_cast<bool>(g.MusicOn) != music_) {
        music_ = saved_.Music = g.MusicOn;
        changed = true;
    }
    if (window && window->IsFullScreen() != fullScreen_) {
        fullScreen_ = saved_.FullScreen = window->IsFullScreen();
        changed = true;
    }
    int width = 0, height = 0;
    if (window && window->TakeSettledSize(width, height)) {
        width = std::clamp(width, MinWindowSide, MaxWindowSide);
        height = std::clamp(height, MinWindowSide, MaxWindowSide);
        changed = changed || width != saved_.WindowWidth || height != saved_.WindowHeight;
        saved_.WindowWidth = width;
        saved_.WindowHeight = height;
    }
    if (changed) Save();
}

void RememberedSettings::Save() {
    std::string why = "not replaced: it could not be read";
    if ((!unread_ && WriteFileAtomically(path_, FormatSettings(saved_), &why)) || writeFailureReported_) return;
    std::fprintf(stderr, "orvanta: cannot write settings file %s\n", Printable(path_, 200).c_str());
    ReportFileFailure(path_, why);
    writeFailureReported_ = true;
}

}  // namespace orvanta
