/*
 * Reads the settings text into a Settings value, keeps that value in step with the running game
 * and writes it back. Lines pass through ParseSettings and Take to the readers of the table's
 * rows; FormatSettings goes the other way through the same rows. RememberedSettings holds the
 * saved values beside a note of how the run started, and Observe compares the game with that note,
 * not with the file's values. ApplyAtStart therefore has to come before the first Observe. Changes
 * end in Save, which writes the whole file anew.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "app/SettingsTable.h"
#include "game/Game.h"
#include "kit/FileLimits.h"
#include "kit/NdxSound.h"
#include "kit/NdxWindow.h"
#include "kit/Printable.h"
#include "kit/StringList.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

// A damaged file could hold thousands of bad lines: the first few are reported, then a count.
constexpr std::size_t ProblemsShown = 5;

// The result is a view into s and lives no longer than the text behind it. For "  a b " first is 2
// and the last kept character is at 4, so 4 + 1 - 2 = 3 characters remain: "a b".
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

// Takes one "key = value"; returns what is wrong with it, or nothing.
std::optional<std::string> Take(Settings& s, std::string_view key, std::string_view value) {
    for (const SettingRow& row : SettingsTable())
        if (row.Key == key) return ReadSetting(row, s, value);
    return "unknown setting '" + Printable(key, 40) + "'";
}

// Compares written text, not values, so a row's Default has to be spelled as the writer spells it:
// a switch written "yes" would never match a default of "true".
bool AtDefault(const SettingRow& row, const Settings& s) { return WrittenSetting(row, s) == row.Default; }

// The row of a key setting, or null for any other key.
const SettingRow* KeyRow(std::string_view key) {
    for (const SettingRow& row : SettingsTable()) {
        // get_if gives null for rows of another kind. hall and hall_name are text too, so the
        // member must also be among KeySettings; that keeps the key functions from reading or
        // changing them.
        const auto* text = std::get_if<SettingText>(&row.Kind);
        if (row.Key == key && text &&
            std::find(std::begin(KeySettings), std::end(KeySettings), text->Member) != std::end(KeySettings))
            return &row;
    }
    return nullptr;
}

}  // namespace

std::string HallAddressProblem(std::string_view address) {
    const bool plain = address.substr(0, 7) == "http://", secure = address.substr(0, 8) == "https://";
    if (!plain && !secure) return "must start with http:// or https://";
    const std::string_view rest = address.substr(plain ? 7 : 8);
    if (rest.empty() || rest.front() == '/') return "must name a host";
    // Checks the whole address, the part after the host included. Bytes from 127 up are refused as
    // well, so a letter outside ASCII does not pass.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127)
            return "must hold no spaces or control characters";
    return {};
}

void BindKeys(const Settings& s, KeyBindings& bindings) {
    for (int role = 0; role < KeyRoleCount; ++role) {
        // The text was checked when the setting was read, so the error message is dropped here. A
        // role whose text equals its default gets nullopt, which also clears a list bound earlier.
        const std::string& keys = s.*KeySettings[role];
        std::string unused;
        bindings.Bind(static_cast<KeyRole>(role),
                      keys == DefaultKeyList[role] ? std::nullopt : ReadKeyList(keys, false, unused));
    }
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

Settings ParseSettings(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    Settings s;
    // A key given twice takes its last good value: a refused value is reported and leaves what an
    // earlier line, or the default, had set.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        // A # counts as a comment only at the start of the line; "music = on # loud" has the value
        // "on # loud" and is refused.
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) {
            problems.push_back("line " + std::to_string(i + 1) + ": holds a NUL byte");
            continue;
        }
        // Splits at the first equals sign, so a value such as a hall's address may hold more of
        // them.
        const auto equals = line.find('=');
        const auto problem = equals == std::string_view::npos
                                 ? std::optional<std::string>("not a \"key = value\" line")
                                 : Take(s, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
        if (problem) problems.push_back("line " + std::to_string(i + 1) + ": " + *problem);
    }
    return s;
}

std::string FormatSettings(const Settings& s) {
    std::string text =
        "# Orvanta's settings: one \"key = value\" a line; a line starting with # is a comment.\n"
        "# The game writes this file anew when you change one of them while playing.\n";
    const auto rows = SettingsTable();
    // std::next takes the group's first row unseen, so each pass moves on by at least one row, and
    // the table's first row opens a group whatever its comment.
    for (auto group = rows.begin(); group != rows.end();) {
        // A group: a row with a comment and the rows after it that have none.
        auto end = std::next(group);
        while (end != rows.end() && end->Comment.empty()) ++end;
        // One changed setting brings in its whole group: with hall empty and hall_name set, both
        // are written under their shared comment.
        const bool written =
            std::any_of(group, end, [&](const SettingRow& row) { return !row.OnlyWhenSet || !AtDefault(row, s); });
        if (written) {
            text += "\n";
            for (std::string_view comment = group->Comment; !comment.empty();) {
                // For "ab\ncd" lineEnd is 2 and three characters go. On the next pass find returns
                // npos, which min turns into 2; the removal is cut to 2 as well, and the emptied
                // view ends the loop.
                const auto lineEnd = std::min(comment.find('\n'), comment.size());
                text.append("# ").append(comment.substr(0, lineEnd)).append("\n");
                comment.remove_prefix(std::min(lineEnd + 1, comment.size()));
            }
            for (auto row = group; row != end; ++row)
                text.append(row->Key).append(" = ").append(WrittenSetting(*row, s)).append("\n");
        }
        group = end;
    }
    return text;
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

void RememberedSettings::ApplyAtStart(Game& g, NDX_Window* window) {
    if (!saved_.Music) SetMusicSwitch(g, false);
    window_ = window;
    if (window) BindKeys(saved_, window->Bindings());
    // Noted from the running game and window rather than from saved_, so a run that started
    // differently from the file does not look like a change and is not written.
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
        // Clamped before the comparison, so the file gets a number its own reader accepts again: a
        // width of 60 is kept as 100, and if 100 was already saved nothing is written for it.
        width = std::clamp(width, MinWindowSide, MaxWindowSide);
        height = std::clamp(height, MinWindowSide, MaxWindowSide);
        changed = changed || width != saved_.WindowWidth || height != saved_.WindowHeight;
        saved_.WindowWidth = width;
        saved_.WindowHeight = height;
    }
    if (changed) Save();
}

void RememberedSettings::ApplyVolumes(NDX_Sound& sound) const {
    if (saved_.Mute)
        sound.SetVolumes(0, 0);
    else
        sound.SetVolumes(saved_.SoundVolume, saved_.MusicVolume);
}

void RememberedSettings::SetMute(NDX_Sound& sound, bool mute) {
    const bool changed = saved_.Mute != mute;
    saved_.Mute = mute;
    // Applied even when the switch did not change, which brings the device in line with the saved
    // values; the file is written only for a change.
    ApplyVolumes(sound);
    if (changed) Save();
}

std::string RememberedSettings::KeySetting(std::string_view key) const {
    const SettingRow* row = KeyRow(key);
    return row ? WrittenSetting(*row, saved_) : std::string();
}

std::optional<std::string> RememberedSettings::SetKeySetting(std::string_view key, std::string_view value) {
    const SettingRow* row = KeyRow(key);
    if (!row) return "unknown setting '" + Printable(key, 40) + "'";
    // Read into a copy, so the old values are still there to compare with. The comparison sees the
    // text as the reader keeps it, and an equal result causes no binding and no write.
    Settings changed = saved_;
    // An emptied field is its defaults again.
    const std::string_view keys = Trimmed(value).empty() ? row->Default : Trimmed(value);
    if (auto problem = ReadSetting(*row, changed, keys)) return problem;
    if (changed == saved_) return std::nullopt;
    saved_ = changed;
    // window_ stays null until ApplyAtStart, and after it in a run without a window. The keys are
    // then saved but not bound.
    if (window_) BindKeys(saved_, window_->Bindings());
    Save();
    return std::nullopt;
}

void RememberedSettings::Save() {
    std::string why = "not replaced: it could not be read";
    // For an unread file the write is skipped and why keeps its first text. Otherwise the write is
    // tried before the flag is looked at, so later changes still try to reach the disk after a
    // failure, while stderr hears of it once.
    if ((!unread_ && WriteFileAtomically(path_, FormatSettings(saved_), &why)) || writeFailureReported_) return;
    std::fprintf(stderr, "orvanta: cannot write settings file %s\n", Printable(path_, 200).c_str());
    ReportFileFailure(path_, why);
    writeFailureReported_ = true;
}

}  // namespace orvanta
