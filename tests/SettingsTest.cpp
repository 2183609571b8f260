// The remembered settings: the file's lines read and written back, bad lines and damaged or
// unreadable files, the table of settings held to the documentation, and the file driven
// through the headless runner with --settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "Harness.h"
#include "Unprivileged.h"
#include "app/Settings.h"
#include "app/SettingsTable.h"
#include "game/Constants.h"
#include "kit/StringList.h"
#include "progress/PlayerFiles.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

Settings Parsed(const std::string& text, std::vector<std::string>* problemsOut = nullptr) {
    std::vector<std::string> problems;
    const Settings s = ParseSettings(SplitLines(text), problems);
    if (problemsOut) *problemsOut = problems;
    return s;
}

TEST(SettingsFile, WhatTheGameWritesReadsBackTheSame) {
    const Settings defaults;
    Settings changed;
    changed.FullScreen = false;
    changed.WindowWidth = 1280;
    changed.WindowHeight = 721;
    changed.Music = false;
    changed.SoundVolume = 0;
    changed.MusicVolume = 55;
    changed.Scale = Scaling::Integer;
    for (const Settings& s : {defaults, changed}) {
        std::vector<std::string> problems;
        EXPECT_EQ(Parsed(FormatSettings(s), &problems), s);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    for (Scaling scaling : {Scaling::Sharp, Scaling::Smooth, Scaling::Integer}) {
        changed.Scale = scaling;
        EXPECT_EQ(Parsed(FormatSettings(changed)).Scale, scaling);
    }
}

// What a player may write: spaces anywhere around, other words for yes and no, comments, CR LF.
TEST(SettingsFile, ReadsWhatAPlayerWrites) {
    const Settings s = Parsed(
        "# mine\r\n\r\n  fullscreen=off \r\n\twindow_width =  1024\r\nwindow_height= 700\r\n"
        "music = no\r\nsound_volume = 100\r\nmusic_volume = 0\r\nscale = sharp\r\n");
    EXPECT_FALSE(s.FullScreen);
    EXPECT_EQ(s.WindowWidth, 1024);
    EXPECT_EQ(s.WindowHeight, 700);
    EXPECT_FALSE(s.Music);
    EXPECT_EQ(s.SoundVolume, 100);
    EXPECT_EQ(s.MusicVolume, 0);
    EXPECT_EQ(s.Scale, Scaling::Sharp);
}

// Each bad line is one problem naming its line; the setting keeps the value it had (the
// default, or the last good line's).
TEST(SettingsFile, BadLinesAreNamedAndLeaveTheirSettingAlone) {
    const struct {
        const char* Line;
        const char* Problem;
    } cases[] = {
        {"colour = blue", "unknown setting 'colour'"},
        {"Fullscreen = no", "unknown setting 'Fullscreen'"},
        {"fullscreen = maybe", "fullscreen must be yes or no"},
        {"fullscreen", "not a \"key = value\" line"},
        {"window_width = 99", "window_width must be a whole number from 100 to 16384"},
        {"window_height = 16385", "window_height must be a whole number from 100 to 16384"},
        {"window_width = 12.5", "window_width must be a whole number"},
        {"window_width =", "window_width must be a whole number"},
        {"music = loud", "music must be on or off"},
        {"sound_volume = 101", "sound_volume must be a whole number from 0 to 100"},
        {"music_volume = -1", "music_volume must be a whole number from 0 to 100"},
        {"scale = blurry", "scale must be sharp, smooth or integer"},
        {"= smooth", "unknown setting ''"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const Settings s = Parsed(std::string("# first\nsound_volume = 40\n") + c.Line + "\n", &problems);
        ASSERT_EQ(problems.size(), 1u) << c.Line;
        EXPECT_EQ(problems[0].rfind("line 3: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.Problem), std::string::npos) << problems[0];
        Settings expected;
        expected.SoundVolume = 40;
        EXPECT_EQ(s, expected) << c.Line;
    }
}

// The file a game writes, byte for byte: players and their tools have files of this shape.
TEST(SettingsFile, TheDefaultsAreWrittenAsTheyAlwaysWere) {
    EXPECT_EQ(FormatSettings(Settings{}),
              "# Orvanta's settings: one \"key = value\" a line; a line starting with # is a comment.\n"
              "# The game writes this file anew when you change one of them while playing.\n"
              "\n"
              "# Full screen (yes) or a window (no). F11 or Alt+Enter switches while playing.\n"
              "fullscreen = yes\n"
              "\n"
              "# The window's size in pixels, when not full screen.\n"
              "window_width = 800\n"
              "window_height = 600\n"
              "\n"
              "# The options screen's music switch: on or off.\n"
              "music = on\n"
              "\n"
              "# Loudness of the sounds and of the music, from 0 (silent) to 100 (full).\n"
              "sound_volume = 100\n"
              "music_volume = 100\n"
              "\n"
              "# How the picture is scaled to the screen: smooth (filtered), sharp (square pixels)\n"
              "# or integer (whole multiples only, with black bars around it).\n"
              "scale = smooth\n");
}

// A default the table gives in a form its own reading refuses would leave the setting at zero.
TEST(SettingsTable, EveryDefaultReadsAndIsWhatADefaultGameWrites) {
    const Settings defaults;
    for (const SettingRow& row : SettingsTable()) {
        Settings read;
        EXPECT_EQ(ReadSetting(row, read, row.Default), std::nullopt) << row.Key;
        EXPECT_EQ(WrittenSetting(row, defaults), row.Default) << row.Key;
    }
}

// What the key pattern's first group finds in each of the text's lines.
std::set<std::string> KeysIn(const std::string& text, const std::regex& key) {
    std::set<std::string> keys;
    for (const auto& line : SplitLines(text))
        for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator(); ++it)
            keys.insert((*it)[1]);
    return keys;
}

// The lines of text from the first line that starts with `from` up to the next that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
    const auto start = text.find("\n" + from);
    if (start == std::string::npos) return {};
    const auto end = text.find("\n" + to, start + from.size() + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string SourceFile(const std::string& name) {
    const auto bytes = ReadFileBytes(std::string(ORVANTA_SOURCE_DIR) + "/" + name, 1 << 20);
    return bytes ? *bytes : "";
}

// The README's table, the manual page and the fuzzers' file of every setting name exactly the
// table's keys: a setting added, renamed or dropped shows up in each.
TEST(SettingsTable, TheDocumentationAndTheFuzzCorpusNameEveryKeyAndNoOther) {
    std::set<std::string> table;
    for (const SettingRow& row : SettingsTable()) table.insert(std::string(row.Key));
    // The README's table rows start with the key cell: "| `window_width`, `window_height` | ...".
    const std::string readme = Section(SourceFile("README.md"), "## Settings", "```");
    std::string keyCells;
    for (const auto& line : SplitLines(readme))
        if (line.rfind("| `", 0) == 0) keyCells += line.substr(0, line.find(" | ", 2)) + "\n";
    // The manual page names each key on a ".B key" line of the orvanta.cfg entry.
    const std::string manual = Section(SourceFile("dist/orvanta.6"), ".I orvanta.cfg", ".TP");
    const struct {
        const char* Where;
        std::set<std::string> Keys;
    } places[] = {
        {"README.md's settings table", KeysIn(keyCells, std::regex("`([a-z_]+)`"))},
        {"dist/orvanta.6's orvanta.cfg entry", KeysIn(manual, std::regex("^\\.B ([a-z][a-z_]*)$"))},
        {
            "fuzz/corpus/settings-file/every-setting.cfg",
            KeysIn(SourceFile("fuzz/corpus/settings-file/every-setting.cfg"), std::regex("^([a-z_]+) =")),
        },
    };
    for (const auto& place : places) {
        for (const auto& key : table) EXPECT_TRUE(place.Keys.count(key)) << place.Where << " lacks " << key;
        for (const auto& key : place.Keys) EXPECT_TRUE(table.count(key)) << place.Where << " names " << key;
    }
}

// ---- The file of a run, through the headless runner ----

constexpr int OptionsItemY = 310, MusicSwitchAt = FramesToMenu + 40, LastFrame = MusicSwitchAt + 5;

// To the options screen, where Space switches the music.
Script SwitchTheMusic() {
    return SkipIntro().Click(FramesToMenu + 20, 300, OptionsItemY).Press(MusicSwitchAt, KeySpace);
}

std::vector<std::string> Args(const fs::path& settings) {
    return {"--frames", std::to_string(LastFrame), "--settings", settings.string()};
}

// Saved off, the music starts as if switched off on the options screen right after start-up;
// switched on again there, the file remembers it, written whole.
TEST(RememberedSettings, MusicSavedOffStartsOffAndTheSwitchIsRemembered) {
    DataDir dir;
    Settings saved;
    saved.Music = false;
    saved.Scale = Scaling::Sharp;  // kept as the file had it
    const fs::path file = dir.Path() / "mine.cfg";
    dir.WriteFile("mine.cfg", FormatSettings(saved));

    const auto r = RunGame(dir, SwitchTheMusic().Text(), Args(file));
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r.Stderr, "");
    EXPECT_EQ(r[0]["MusicOn"], 0);
    EXPECT_EQ(r[0]["music"], nlohmann::json::array({"SetMusicFile music/1.mid", "PlayMusic", "StopMusic"}));
    EXPECT_EQ(r[0]["OptionsButton"], nlohmann::json::array({200, 0, 400, 60})) << "the options screen shows it off";
    EXPECT_EQ(r[0]["InputLock"], 0) << "no press was made";
    ASSERT_EQ(r[MusicSwitchAt]["OptionsActive"], 1);
    EXPECT_EQ(r[MusicSwitchAt]["MusicOn"], 1);

    Settings expected = saved;
    expected.Music = true;
    EXPECT_EQ(dir.ReadFile("mine.cfg"), FormatSettings(expected));
    EXPECT_FALSE(fs::exists(dir.Path() / "mine.cfg.tmp"));
}

// Headless runs stay the same whatever a player has saved; a missing file is made only once a
// setting changes.
TEST(RememberedSettings, HeadlessRunsReadOnlyAFileNamedAndMakeItOnlyForAChange) {
    DataDir dir;
    Settings off;
    off.Music = false;
    dir.WriteFile(SettingsFileName, FormatSettings(off));  // the player's own, beside data/
    const auto plain = RunGame(dir, SkipIntro().Text(), {"--frames", "200"});
    EXPECT_EQ(plain[0]["MusicOn"], 1);

    const fs::path file = dir.Path() / "new.cfg";
    RunGame(dir, SkipIntro().Text(), Args(file));
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, so nothing was written";
    const auto r = RunGame(dir, SwitchTheMusic().Text(), Args(file));
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r[MusicSwitchAt]["MusicOn"], 0);
    Settings expected;
    expected.Music = false;
    EXPECT_EQ(dir.ReadFile("new.cfg"), FormatSettings(expected));
}

// Bad lines are reported once each, and the good ones still count.
TEST(RememberedSettings, BadLinesAreReportedOnceAndTheRestIsUsed) {
    DataDir dir;
    dir.WriteFile("mine.cfg", "music = off\nvolume = 11\nscale = round\n");
    const fs::path file = dir.Path() / "mine.cfg";
    const auto r = RunGame(dir, SkipIntro().Text(), Args(file));
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r[0]["MusicOn"], 0);
    EXPECT_EQ(r.Stderr, "orvanta: settings file " + file.string() + ", line 2: unknown setting 'volume'; ignored\n" +
                            "orvanta: settings file " + file.string() +
                            ", line 3: scale must be sharp, smooth or integer; ignored\n");
}

// A damaged file gives the defaults with a few lines of report, and is written whole again
// when a setting changes.
TEST(RememberedSettings, ADamagedFileNeverStopsTheGame) {
    DataDir dir;
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919 + 13) % 251 + 1);
    dir.WriteFile("mine.cfg", junk);
    const fs::path file = dir.Path() / "mine.cfg";
    const auto r = RunGame(dir, SwitchTheMusic().Text(), Args(file));
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(r[0]["MusicOn"], 1);
    const auto lines = std::count(r.Stderr.begin(), r.Stderr.end(), '\n');
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 6) << r.Stderr;
    Settings expected;
    expected.Music = false;
    EXPECT_EQ(dir.ReadFile("mine.cfg"), FormatSettings(expected));
}

TEST(RememberedSettings, AnUnreadableFileIsReportedAndNeverReplaced) {
    if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
    DataDir dir;
    const fs::path file = dir.Path() / "mine.cfg";
    OpenToOtherUsers(dir);
    dir.WriteFile("mine.cfg", "music = off\n");
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    const auto u = RunGame(dir, SwitchTheMusic().Text(), Args(file), WherePermissionsCount());
    ASSERT_EQ(u.ExitCode, 0) << u.Stderr;
    EXPECT_EQ(u[0]["MusicOn"], 1) << "the defaults";
    EXPECT_NE(u.Stderr.find("cannot read settings file"), std::string::npos) << u.Stderr;
    EXPECT_NE(u.Stderr.find("cannot write settings file"), std::string::npos) << u.Stderr;
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(dir.ReadFile("mine.cfg"), "music = off\n");
}

}  // namespace
}  // namespace orvanta::test
